/*
 * Runs one level from placing the player to showing the result. Update() polls level_failed and
 * level_clear, acts on each once and lowers it: a failure shows its panel at once, a clear waits
 * three seconds for pop(), which pays out and stores progress. Results and pauses both stop time
 * through the global timeScale, so an active result panel makes Pause() and Resume() do nothing.
 * The methods that run later are called by the names registered in Describe().
 */
#include "game/level/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/AdvertisingSystem.h"
#include "game/frontend/MainMenu.h"
#include "game/kit/input/GNLInputManager.h"
#include "game/kit/player/IHealth.h"
#include "game/level/RandomObjects.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

using Engine::Prefs;

void GameManager::Start() {
    // Lowered before the first Update(), which would otherwise take a flag left raised for this
    // level's own result.
    level_failed = false;
    level_clear = false;
    OnLevelScreen = false;
    isPause = false;
    dinoKilled = 0;

    destination.clear();
    for (Engine::GameObject* end : Engine::GameObject::FindGameObjectsWithTag("end"))
        destination.emplace_back(end);
    // Everything below may use F_player freely. Without one, the spawner's start is not scheduled
    // either.
    if (!F_player) {
        Engine::Log::Error("GameManager has no player. Error in: " + name());
        return;
    }
    if (destination.empty()) {
        Engine::Log::Error("No start point tagged \"end\" in the level. Error in: " + name());
    } else {
        // Relies on Range() leaving out its upper bound, since size() itself is no valid index.
        const int pick = Engine::Random::Range(0, static_cast<int>(destination.size()));
        PlaceOnGround(destination[static_cast<size_t>(pick)]->transform()->position() +
                      Engine::Vector3(0, 2, 10));
    }
    kitInput = Engine::FindObjectOfType<Gunline::GNLInputManager>();

    // Found by type name and kept as a plain Behaviour, because all it is needed for is switching
    // on and off.
    for (const auto& c : F_player->components()) {
        if (c->type() && c->type()->name == "RadarSystem_New")
            radar = dynamic_cast<Engine::Behaviour*>(c.get());
    }
    playerHealth = F_player->GetComponentInChildren<Gunline::IHealth>(true);
    spawner = GetComponent<RandomObjects>();
    SetRadarEnabled(true);

    // The third child marks every fifth unlocked level.
    if (Engine::Transform* third = F_player->transform()->GetChild(2)) {
        // A stored level of 10 shows it and 12 hides it; 0 also divides evenly and shows it.
        third->gameObject()->SetActive(Prefs::GetInt(ProgressKeys::Level) % 5 == 0);
    }
    Invoke("OnScripts", 2.f);
    Engine::Time::timeScale = 1.f;
    Engine::AudioListener::volume = 1.f;
    // 0 means the health offer is unused; IncHealth() sets 1, so it can be taken once per level.
    Prefs::SetInt(ProgressKeys::TakeHealth, 0);
}

namespace {
constexpr float kSkin = 0.05f;  ///< Feet this far above the ground, so the first step settles without a fall.
}  // namespace

void GameManager::PlaceOnGround(Engine::Vector3 at) {
    // Down from well above, onto the terrain only: a tree or a rock there must not hold the player up.
    constexpr float kAbove = 50.f;
    Engine::RaycastHit ground;
    const int terrain = Engine::Layers::GetMask({"Terrain"});
    // The ray starts 50 above the point and is 200 long, so it finds ground down to 150 below it.
    // Ground at 3.2 puts the player at 3.25; with no hit the given height is kept.
    if (Engine::Physics::Raycast(at + Engine::Vector3(0, kAbove, 0), Engine::Vector3(0, -1, 0), ground,
                                 kAbove * 4.f, terrain, Engine::QueryTriggerInteraction::Ignore)) {
        at.y = ground.point.y + kSkin;
    }
    F_player->transform()->SetPosition(at);
}

void GameManager::SetLabel(Engine::Text* label, int value) {
    if (label)
        label->text = std::to_string(value);
}

void GameManager::Update() {
    SetLabel(F_txtKill, dinoKilled);
    SetLabel(F_txtScore, score);
    SetLabel(F_txtTot, score + bonus);
    SetLabel(F_lvlTxt, MainMenu::currentLevel);
    if (F_lvlPrcntTxt)
        F_lvlPrcntTxt->text = std::to_string(Engine::Mathf::RoundToInt(RandomObjects::lvlPrecnt)) + " % ";

    // Lowering the flag at the end makes this run once, although Update() keeps being called while
    // time stands still.
    if (level_failed) {
        failedSeen = true;
        AdvertisingSystem::ShowCpVideoAd();
        ShowResult(F_failed_panel.Get());
        SetRadarEnabled(false);
        Engine::Time::timeScale = 0.f;
        level_failed = false;
    }
    if (level_clear) {
        clearSeen = true;
        // The flag may be raised again during the three seconds. A second pop() would pay the
        // coins twice, so only the first raise schedules it.
        if (!popScheduled) {
            Invoke("pop", 3.f);
            popScheduled = true;
        }
        level_clear = false;
        if (MainMenu::currentLevel == 30 && F_succed_panel) {
            Engine::Transform* first = F_succed_panel->transform()->GetChild(0);
            if (first && first->GetChild(0))
                first->GetChild(0)->gameObject()->SetActive(false);
        }
    }
    if (F_player)
        changeCamPos = F_player->transform()->position().y > 24.f;

    // ShowResult() has hidden the buttons, and the code below would switch them on again.
    if (ResultShown())
        return;
    FollowKitPause();
    // A dead player is past healing: the offer is for the living only.
    if (playerHealth && playerHealth->HealthInPercent() <= 30 && playerHealth->CurrentHealth() > 0 &&
        Prefs::GetInt(ProgressKeys::TakeHealth) == 0 && F_gainBtn) {
        F_gainBtn->SetActive(true);
        if (auto* animator = F_gainBtn->GetComponent<Engine::Animator>())
            animator->SetEnabled(true);
    }
    if (F_zoomBtn)
        F_zoomBtn->SetActive(!crowSelected);
}

// Acts only when the kit's pause state and isPause differ. The panel is set from isPause
// afterwards, so it shows what Pause() or Resume() really did.
void GameManager::FollowKitPause() {
    if (!kitInput || Gunline::GNLInputManager::GameIsPaused() == isPause)
        return;
    if (Gunline::GNLInputManager::GameIsPaused())
        Pause();
    else
        Resume();
    if (F_resume_panel)
        F_resume_panel->SetActive(isPause);
}

// The panels themselves are the record of a result; there is no separate flag to keep in step.
bool GameManager::ResultShown() const {
    return (F_failed_panel && F_failed_panel->activeSelf()) ||
           (F_succed_panel && F_succed_panel->activeSelf());
}

void GameManager::ShowResult(Engine::GameObject* panel) {
    if (panel)
        panel->SetActive(true);
    for (Engine::GameObject* control :
         {F_pauseBtn.Get(), F_zoomBtn.Get(), F_wpnChangeBtn.Get(), F_gainBtn.Get(), F_resume_panel.Get()}) {
        if (control)
            control->SetActive(false);
    }
    // A result replaces a pause: the resume panel is hidden above, and isPause must agree with
    // that.
    isPause = false;
    Gunline::GNLInputManager::SetPanelShown(true);
}

void GameManager::SetRadarEnabled(bool value) {
    if (radar)
        radar->SetEnabled(value);
}

// Sets both this class's state and the kit's, so that FollowKitPause() finds nothing left to do.
void GameManager::Pause() {
    // Behind a result panel time already stands still and must stay so.
    if (ResultShown())
        return;
    AdvertisingSystem::ADShowTable();
    SetRadarEnabled(false);
    isPause = true;
    Engine::Time::timeScale = 0.f;
    if (kitInput)
        kitInput->SetPaused(true);
}

void GameManager::Resume() {
    // Setting timeScale to 1 here would let the level run on behind the result panel.
    if (ResultShown())
        return;
    isPause = false;
    Engine::Time::timeScale = 1.f;
    SetRadarEnabled(true);
    if (kitInput)
        kitInput->SetPaused(false);
}

void GameManager::restart() {
    // timeScale belongs to the engine, not the scene, so the 0 left by a pause or a result is
    // undone before loading.
    Engine::Time::timeScale = 1.f;
    Engine::SceneManager::LoadScene(Engine::SceneManager::activeSceneIndex());
}

void GameManager::replay() {
    restart();
}

void GameManager::home() {
    Engine::Time::timeScale = 1.f;
    // Expects the menu directly before the level in the scene order: from scene 2 it loads scene
    // 1.
    Engine::SceneManager::LoadScene(Engine::SceneManager::activeSceneIndex() - 1);
}

void GameManager::next() {
    // Raised before the load so that the scene being opened can read it; Start() lowers it in the
    // next level.
    OnLevelScreen = true;
    Engine::SceneManager::LoadScene(Engine::SceneManager::activeSceneIndex() - 1);
}

void GameManager::IncHealth() {
    // One use per level, and a dead player cannot be revived by it.
    if (Prefs::GetInt(ProgressKeys::TakeHealth) != 0 || (playerHealth && playerHealth->CurrentHealth() <= 0))
        return;
    if (playerHealth)
        playerHealth->IncrementHealth(100);
    Prefs::SetInt(ProgressKeys::TakeHealth, 1);
    if (F_gainBtn)
        F_gainBtn->SetActive(false);
}

void GameManager::ShowAD() {
    AdvertisingSystem::ADShowNative();
}

void GameManager::OnScripts() {
    if (spawner)
        spawner->SetEnabled(true);
}

// Twelve kills give a score of 2400 and a bonus of 600, so 3000 coins are added to the stored
// total.
void GameManager::pop() {
    AdvertisingSystem::ShowCpVideoAd();
    score = dinoKilled * 200;
    bonus = dinoKilled * 50;
    // Only the newest level moves progress on. With 7 stored, clearing 7 stores 8 while replaying
    // 4 changes nothing; LastLevel is the ceiling.
    if (MainMenu::currentLevel >= Prefs::GetInt(ProgressKeys::Level)) {
        Prefs::SetInt(ProgressKeys::Level, std::min(MainMenu::currentLevel + 1, ProgressKeys::LastLevel));
    }
    Prefs::SetInt(ProgressKeys::TotCoin, Prefs::GetInt(ProgressKeys::TotCoin) + score + bonus);
    Prefs::SetInt(ProgressKeys::TakeHealth, 0);
    ShowResult(F_succed_panel.Get());
    SetRadarEnabled(false);
    Engine::Time::timeScale = 0.f;
}

// Failure is tested first and wins if both panels are active.
const char* GameManager::panelShown() const {
    if (F_failed_panel && F_failed_panel->activeSelf())
        return "failure";
    if (F_succed_panel && F_succed_panel->activeSelf())
        return "success";
    return "none";
}

// Start() and Update() pass "OnScripts" and "pop" to Invoke() as strings, so the message names
// here must match them exactly.
void GameManager::Describe(Engine::TypeInfo<GameManager>& t) {
    t.Field("F_player", &GameManager::F_player)
        .Field("F_failed_panel", &GameManager::F_failed_panel)
        .Field("F_succed_panel", &GameManager::F_succed_panel)
        .Field("F_resume_panel", &GameManager::F_resume_panel)
        .Field("F_gainBtn", &GameManager::F_gainBtn)
        .Field("F_zoomBtn", &GameManager::F_zoomBtn)
        .Field("F_wpnChangeBtn", &GameManager::F_wpnChangeBtn)
        .Field("F_pauseBtn", &GameManager::F_pauseBtn)
        .Field("F_txtKill", &GameManager::F_txtKill)
        .Field("F_txtScore", &GameManager::F_txtScore)
        .Field("F_txtTot", &GameManager::F_txtTot)
        .Field("F_lvlTxt", &GameManager::F_lvlTxt)
        .Field("F_lvlPrcntTxt", &GameManager::F_lvlPrcntTxt)
        .Message("Pause", &GameManager::Pause)
        .Message("Resume", &GameManager::Resume)
        .Message("restart", &GameManager::restart)
        .Message("replay", &GameManager::replay)
        .Message("home", &GameManager::home)
        .Message("next", &GameManager::next)
        .Message("IncHealth", &GameManager::IncHealth)
        .Message("ShowAD", &GameManager::ShowAD)
        .Message("OnScripts", &GameManager::OnScripts)
        .Message("pop", &GameManager::pop);
}

}  // namespace Quorvane
