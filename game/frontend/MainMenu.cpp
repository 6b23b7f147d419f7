/*
 * Drives the menu from stored preferences: Start loads them into the shop, level buttons and
 * slider, and Update repaints most panels from them every frame, so button handlers mostly just
 * store a value. Awake must run before Start, because gun selection reads the ownership keys built
 * there. A level choice passes through a flag that Update consumes, which starts a delayed scene
 * load. Small helpers accept null objects, so a scene may leave many references unassigned.
 */
#include "game/frontend/MainMenu.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Share.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/frontend/AdvertisingSystem.h"
#include "game/frontend/ShareIntent.h"
#include "game/shared/FirstRun.h"
#include "game/shared/LevelFlags.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

using Engine::Prefs;

namespace {

struct GunRow {
    const char* name;
    const char* priceLabel;
    int price;
};
// The shop's labels exactly as the menu shows them (the blanks centre the short names).
constexpr GunRow kGunTable[MainMenu::kGuns] = {
    {"     KNIFE", "", 0},         {"     PISTOL", "", 0},
    {"CROSS BOW", "$5000", 5000},  {"ASSAULT RIFLE", "$15000", 15000},
    {" SHOTGUN", "$25000", 25000},
};

// Guns count from 1 and the table from 0, so gun 3 is entry 2. A number outside 1..5 gives null,
// which callers must check.
const GunRow* Row(int gun) {
    return gun >= 1 && gun <= MainMenu::kGuns ? &kGunTable[gun - 1] : nullptr;
}

void SetShown(Engine::GameObject* go, bool shown) {
    if (go)
        go->SetActive(shown);
}

// Passes null through at each step, so lookups can be nested: a missing panel gives a missing
// strip, then a missing page, without a check at every level.
Engine::GameObject* Child(Engine::GameObject* go, int index) {
    Engine::Transform* t = go ? go->transform()->GetChild(index) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Compares first because Update calls this every frame, and an unchanged label is then not written
// again.
void SetLabel(Engine::Text* label, const char* text) {
    if (label && label->text != text)
        label->text = text;
}

void FireStart(Engine::GameObject* go) {
    if (auto* animator = go ? go->GetComponent<Engine::Animator>() : nullptr)
        animator->SetTrigger("start");
}

// Waits in game time, so the time scale must be above zero for the load to happen. Start sets it
// to 1.
Engine::Sequence LoadLevelLater() {
    co_await Engine::WaitForSeconds(MainMenu::kLoadDelay);
    Engine::SceneManager::LoadScene(MainMenu::kLevelScene);
}

// The animator is held by Ref and tested again after the half second, since its object may be
// destroyed during the wait. The bool is cleared before the animator is disabled.
Engine::Sequence StopAnimatorLater(Engine::Ref<Engine::Animator> animator) {
    co_await Engine::WaitForSeconds(0.5f);
    if (animator) {
        animator->SetBool("start", false);
        animator->SetEnabled(false);
    }
}

// The link is taken by value so that the sequence owns its copy across the wait for the end of the
// frame.
Engine::Sequence ShareAtEndOfFrame(std::string link) {
    co_await Engine::WaitForEndOfFrame();
    // A true result ends the sequence here, so the fallback below runs only when this route did
    // not take the link.
    if (ShareIntent::Send(link, AdvertisingSystem::hostSettings))
        co_return;
    // A desktop has no share sheet: the link goes to the clipboard instead.
    const Engine::Share::Result r =
        Engine::Share().Text(ShareIntent::kSubject, link, ShareIntent::kChooserTitle);
    if (!r.message.empty())
        Engine::Log::Info(r.message);
}

}  // namespace

// Unknown guns give an empty string rather than null, so the result can go straight into a label.
const char* MainMenu::GunName(int gun) {
    const GunRow* r = Row(gun);
    return r ? r->name : "";
}

const char* MainMenu::GunPriceLabel(int gun) {
    const GunRow* r = Row(gun);
    return r ? r->priceLabel : "";
}

int MainMenu::GunPrice(int gun) {
    const GunRow* r = Row(gun);
    return r ? r->price : 0;
}

void MainMenu::Awake() {
    // Building the keys once spares the per-frame lock check from composing five strings. Gun n's
    // key sits at n - 1.
    for (int n = 1; n <= kGuns; ++n)
        ownedKeys[static_cast<size_t>(n - 1)] = ProgressKeys::BGun(n);
}

void MainMenu::Start() {
    // Runs ahead of the preference reads below, so they see whatever it stores.
    FirstRun::Apply();
    p = Prefs::GetInt(ProgressKeys::Gun);
    SelectGun(p);
    ShowLevelLocks();
    isBack = false;
    // Time scale is global and outlives a scene, so a value left by a level would otherwise also
    // slow or stop the menu's waits.
    Engine::Time::timeScale = 1.f;
    // The name must match the one registered in Describe.
    Invoke("MainLoading", 0.f);
    // The slider starts at the stored sensitivity: it is written back every frame, so starting it
    // anywhere else would lose the player's setting on every visit to the menu.
    if (F_slider)
        F_slider->SetValueWithoutNotify(Prefs::GetFloat(ProgressKeys::Sensitivity, F_slider->value()));
    temp = p;
    count = 0;
    ShowPageInView();
}

// Compares each button's level with the stored one. With 3 stored, buttons 1 to 3 show their face,
// 4 and up show their lock, and currentLevel becomes 3. If no button matches the stored number,
// currentLevel stays 1.
void MainMenu::ShowLevelLocks() {
    currentLevel = 1;
    for (size_t i = 0; i < lvlBtns.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const int unlocked = Prefs::GetInt(ProgressKeys::Level);
        if (n == unlocked)
            currentLevel = n;
        Engine::GameObject* button = lvlBtns[i];
        SetShown(Child(button, 0), unlocked < n);
        SetShown(Child(button, 1), unlocked >= n);
    }
}

void MainMenu::Update() {
    if (F_mPanl && F_mPanl->activeSelf() && Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        SetShown(F_quitPanl, true);
    // The flag is static, so once MainLoading clears it, later visits to the menu in the same run
    // skip this panel.
    SetShown(F_mloadingPanl, showMainLoading);
    if (F_totlCoinTxt)
        F_totlCoinTxt->text = std::to_string(Prefs::GetInt(ProgressKeys::TotCoin));
    ShowSettings();
    // Reopens the level panel every frame while the flag is set, until Back sets isBack; Start
    // clears that again for the next visit.
    if (LevelFlags::OnLevelScreen && !isBack) {
        SetShown(F_lvlPanl, true);
        SetShown(F_mPanl, false);
    }
    // Clearing the request in the same frame makes one level choice start one load, not one per
    // frame.
    if (loadLevelNow) {
        StartLevelLoad();
        showStartAd = false;
        loadLevelNow = false;
    }
    ShowGunLocks();
    // A number outside the table leaves the previous name in place.
    if (Row(temp))
        SetLabel(F_gunNametxt, GunName(temp));
    if (temp == 1)
        SetLabel(F_gunPrice, "");
    if (F_slider)
        Prefs::SetFloat(ProgressKeys::Sensitivity, F_slider->value());
    ShowPageButtons();
}

// Any stored text other than "true" counts as off. Of each button pair exactly one is shown.
void MainMenu::ShowSettings() {
    const bool music = Prefs::GetString(ProgressKeys::MusicOn) == "true";
    // The listener volume mutes everything in the menu, the effects too.
    Engine::AudioListener::volume = music ? 1.f : 0.f;
    SetShown(musicOnBtn, music);
    SetShown(musicOffBtn, !music);
    const bool sound = Prefs::GetString(ProgressKeys::SoundOn) == "true";
    SetShown(soundOnBtn, sound);
    SetShown(soundOffBtn, !sound);
}

// Only hides locks, and only from gun 3 up, the first one with a price. Showing a lock is left to
// SelectGun. A button list shorter than five is tolerated by the size check.
void MainMenu::ShowGunLocks() {
    for (int n = 3; n <= kGuns; ++n) {
        if (static_cast<size_t>(n) <= F_gunBtn.size() &&
            Prefs::GetString(ownedKeys[static_cast<size_t>(n - 1)]) == "true")
            SetShown(Child(F_gunBtn[static_cast<size_t>(n - 1)], 0), false);
    }
}

void MainMenu::ShowPageButtons() {
    if (count <= 0) {
        SetShown(F_rightBtn, false);
    } else if (count == 1) {
        SetShown(F_leftBtn, true);
        SetShown(F_rightBtn, true);
    } else {
        SetShown(F_leftBtn, false);
        SetShown(F_rightBtn, true);
    }
}

// Stores the choice, then walks all models so that the chosen one appears and the others are
// hidden. For the chosen gun the ownership flag decides between the buy and play buttons: gun 4
// with "false" shows its lock, "$15000" and the buy button, while "true" shows play and no price.
void MainMenu::SelectGun(int g) {
    Prefs::SetInt(ProgressKeys::Gun, g);
    temp = g;
    for (size_t i = 0; i < F_guns.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        Engine::GameObject* model = F_guns[i];
        Engine::GameObject* lock = i < F_gunBtn.size() ? Child(F_gunBtn[i], 0) : nullptr;
        // The bound is tested before indexing, because the scene's model list may be longer than
        // the five keys.
        const std::string owned = n <= kGuns ? Prefs::GetString(ownedKeys[i]) : std::string();
        if (n == g && (owned == "true" || owned == "false")) {
            SetShown(model, true);
            if (F_gunDescList)
                F_gunDescList->sprite = Engine::Sprite::LoadResource("aaa/" + std::to_string(n));
        }
        if (n == g && owned == "false") {
            SetShown(lock, true);
            // Gun 1 is playable even when its flag reads "false".
            SetShown(F_buyBtn, g > 1);
            SetShown(F_playBtn, g <= 1);
            SetLabel(F_gunPrice, GunPriceLabel(g));
        } else if (n == g && owned == "true") {
            SetShown(lock, false);
            SetLabel(F_gunPrice, "");
            SetShown(F_buyBtn, false);
            SetShown(F_playBtn, true);
        } else {
            // Also the chosen gun when its flag is neither "true" nor "false".
            SetShown(model, false);
        }
    }
}

// Steps to the next gun on true and the previous on false. The clamp stops at the ends instead of
// wrapping: from 5, a further step gives 6 and returns to 5.
void MainMenu::ppp(bool t) {
    p = std::clamp(t ? p + 1 : p - 1, 1, kGuns);
    Prefs::SetInt(ProgressKeys::Gun, p);
    SelectGun(p);
}

void MainMenu::BuyGun() {
    if (temp < 3 || temp > kGuns)
        return;
    const int price = GunPrice(temp);
    const std::string& key = ownedKeys[static_cast<size_t>(temp - 1)];
    const int coins = Prefs::GetInt(ProgressKeys::TotCoin);
    // Having exactly the price is enough. With 6000 coins, gun 3 at 5000 leaves 1000 and its flag
    // becomes "true"; with 4000, nothing is stored and the alert opens.
    if (Prefs::GetString(key) == "false" && coins >= price) {
        Prefs::SetInt(ProgressKeys::TotCoin, coins - price);
        Prefs::SetString(key, "true");
        SwitchBtns();
        return;
    }
    NoCoinAlert();
}

void MainMenu::SwitchBtns() {
    SetShown(F_playBtn, true);
    SetShown(F_buyBtn, false);
    SetLabel(F_gunPrice, "");
}

void MainMenu::NoCoinAlert() {
    SetShown(F_noCoinPanl, true);
    // The models share this parent, so switching it off hides them all at once.
    if (!F_guns.empty() && F_guns[0] && F_guns[0]->transform()->parent())
        F_guns[0]->transform()->parent()->gameObject()->SetActive(false);
}

void MainMenu::SelectLevel(int index) {
    currentLevel = index;
    // A level above the stored one is refused: with 3 stored, 3 passes and 4 stops here.
    if (Prefs::GetInt(ProgressKeys::Level) < index)
        return;
    SetShown(F_loadingPanl, true);
    showStartAd = false;
    // Update picks this up and starts the actual load.
    loadLevelNow = true;
}

void MainMenu::StartLevelLoad() {
    SetShown(F_loadingPanl, true);
    StartSequence("LoadLevel", LoadLevelLater());
}

Engine::GameObject* MainMenu::PageStrip() const {
    return Child(F_lvlPanl, 0);
}

// A positive step advances a page by moving the strip the other way: from page 0, +1 makes count 1
// and shifts x by -1360. The caller checks the page range beforehand.
void MainMenu::MovePage(int step) {
    count += step;
    Engine::GameObject* strip = PageStrip();
    if (strip) {
        // The design interpolates by a factor of 5, which the interpolation clamps: the strip jumps.
        Engine::Vector3 at = strip->transform()->localPosition();
        at.x -= static_cast<float>(step) * kPageWidth;
        strip->transform()->SetLocalPosition(at);
    }
    // Must follow the change of count, and comes before the triggers so that the new page is
    // already active when its animators receive them.
    ShowPageInView();
    Engine::GameObject* page = Child(strip, count);
    FireStart(Child(page, 0));
    FireStart(page);
}

void MainMenu::ShowPageInView() {
    // The canvas does not clip, so the pages beside the one in view would show at the screen's sides.
    Engine::GameObject* strip = PageStrip();
    for (int k = 0; strip && k < strip->transform()->childCount(); ++k)
        SetShown(Child(strip, k), k == count);
}

// Advances, since the strip moves left; it stops at page 2, the last of three.
void MainMenu::Left() {
    AdvertisingSystem::ADShowNative();
    if (count >= kPages - 1)
        return;
    MovePage(+1);
}

// Goes back one page and stops at page 0.
void MainMenu::Right() {
    AdvertisingSystem::ADShowNative();
    if (count <= 0)
        return;
    MovePage(-1);
}

void MainMenu::Back() {
    isBack = true;
}

// The four switch handlers store the opposite of their name: SoundOn writes "false" and SoundOff
// writes "true". ShowSettings picks the change up on the next frame, and Save is requested right
// away.
void MainMenu::SoundOn() {
    Prefs::SetString(ProgressKeys::SoundOn, "false");
    Prefs::Save();
}

void MainMenu::SoundOff() {
    Prefs::SetString(ProgressKeys::SoundOn, "true");
    Prefs::Save();
}

void MainMenu::MusicOn() {
    Prefs::SetString(ProgressKeys::MusicOn, "false");
    Prefs::Save();
}

void MainMenu::MusicOff() {
    Prefs::SetString(ProgressKeys::MusicOn, "true");
    Prefs::Save();
}

void MainMenu::Share() {
    StartSequence("Share", ShareAtEndOfFrame(storeLink));
}

void MainMenu::MoreGame() {
    AdvertisingSystem::ADShowMoreExciting();
}

void MainMenu::Logout() {
    AdvertisingSystem::Logout();
}

void MainMenu::YinSiZhengCe() {
    AdvertisingSystem::YinSiZhengCe();
}

void MainMenu::ShowAd() {
    AdvertisingSystem::ADShowNative();
}

void MainMenu::Ad() {
    AdvertisingSystem::ADShowTable();
}

void MainMenu::link(std::string lk) {
    Engine::UrlOpener::Open(lk);
}

void MainMenu::quit() {
    Engine::Application::Quit();
}

void MainMenu::MainLoading() {
    SetShown(F_mloadingPanl, false);
    showMainLoading = false;
}

// Needs an object carrying an animator; otherwise it logs a warning with this object's name and
// starts nothing.
void MainMenu::OffAnimator(Engine::GameObject* anim) {
    auto* animator = anim ? anim->GetComponent<Engine::Animator>() : nullptr;
    if (!animator) {
        Engine::Log::Warning("OffAnimator needs an object with an animator. Error in: " + name());
        return;
    }
    StartSequence("OffAnimator", StopAnimatorLater(Engine::Ref<Engine::Animator>(animator)));
}

// These strings are the external names of fields and methods, so renaming a C++ member should
// leave its string alone.
void MainMenu::Describe(Engine::TypeInfo<MainMenu>& t) {
    t.Field("F_totlCoinTxt", &MainMenu::F_totlCoinTxt)
        .Field("F_gunNametxt", &MainMenu::F_gunNametxt)
        .Field("F_gunPrice", &MainMenu::F_gunPrice)
        .Field("F_buyBtn", &MainMenu::F_buyBtn)
        .Field("F_playBtn", &MainMenu::F_playBtn)
        .Field("F_leftBtn", &MainMenu::F_leftBtn)
        .Field("F_rightBtn", &MainMenu::F_rightBtn)
        .Field("lvlBtns", &MainMenu::lvlBtns)
        .Field("F_guns", &MainMenu::F_guns)
        .Field("F_gunBtn", &MainMenu::F_gunBtn)
        .Field("F_gunDescList", &MainMenu::F_gunDescList)
        .Field("F_mPanl", &MainMenu::F_mPanl)
        .Field("F_lvlPanl", &MainMenu::F_lvlPanl)
        .Field("F_mloadingPanl", &MainMenu::F_mloadingPanl)
        .Field("F_noCoinPanl", &MainMenu::F_noCoinPanl)
        .Field("F_loadingPanl", &MainMenu::F_loadingPanl)
        .Field("soundOnBtn", &MainMenu::soundOnBtn)
        .Field("soundOffBtn", &MainMenu::soundOffBtn)
        .Field("musicOnBtn", &MainMenu::musicOnBtn)
        .Field("musicOffBtn", &MainMenu::musicOffBtn)
        .Field("F_quitPanl", &MainMenu::F_quitPanl)
        .Field("F_slider", &MainMenu::F_slider)
        .Field("storeLink", &MainMenu::storeLink)
        .Message("SelectGun", &MainMenu::SelectGun)
        .Message("ppp", &MainMenu::ppp)
        .Message("BuyGun", &MainMenu::BuyGun)
        .Message("SwitchBtns", &MainMenu::SwitchBtns)
        .Message("NoCoinAlert", &MainMenu::NoCoinAlert)
        .Message("SelectLevel", &MainMenu::SelectLevel)
        .Message("Left", &MainMenu::Left)
        .Message("Right", &MainMenu::Right)
        .Message("Back", &MainMenu::Back)
        .Message("SoundOn", &MainMenu::SoundOn)
        .Message("SoundOff", &MainMenu::SoundOff)
        .Message("MusicOn", &MainMenu::MusicOn)
        .Message("MusicOff", &MainMenu::MusicOff)
        .Message("Share", &MainMenu::Share)
        .Message("MoreGame", &MainMenu::MoreGame)
        .Message("Logout", &MainMenu::Logout)
        .Message("YinSiZhengCe", &MainMenu::YinSiZhengCe)
        .Message("ShowAd", &MainMenu::ShowAd)
        .Message("Ad", &MainMenu::Ad)
        .Message("link", &MainMenu::link)
        .Message("quit", &MainMenu::quit)
        .Message("MainLoading", &MainMenu::MainLoading)
        .Message("OffAnimator", &MainMenu::OffAnimator);
}

}  // namespace Quorvane
