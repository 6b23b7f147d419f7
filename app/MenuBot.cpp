/*
 * Drives the menu and the result panels with at most one pointer press per poll. PollInput first
 * waits out the pause that a successful Press starts, then picks PlayMenu or PlayResult by the
 * active scene's index. PlayMenu reads coins and owned guns from the preferences each time, so its
 * choices follow what is stored there. Wins, losses and purchases are collected along the way for
 * Summary.
 */
#include "app/MenuBot.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/frontend/MainMenu.h"
#include "game/level/GameManager.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

namespace {
constexpr int kMenuScene = 1;
constexpr int kLevelScene = 2;

bool Owned(int gun) {
    return Engine::Prefs::GetString(ProgressKeys::BGun(gun)) == "true";
}

// Needs an explicit "false" and a positive price; a gun with any other stored text than "true" or
// "false" is neither owned nor for sale.
bool ForSale(int gun) {
    return Engine::Prefs::GetString(ProgressKeys::BGun(gun)) == "false" && MainMenu::GunPrice(gun) > 0;
}

bool Shown(const Engine::GameObject* go) {
    return go && go->activeInHierarchy();
}

// Searches depth first and returns the first match, so a match deep under one child wins over a
// later sibling. The root's own name is not tested.
Engine::GameObject* ChildNamed(Engine::GameObject* root, const char* name) {
    if (!root)
        return nullptr;
    for (int i = 0; i < root->transform()->childCount(); ++i) {
        Engine::GameObject* child = root->transform()->GetChild(i)->gameObject();
        if (child->name == name)
            return child;
        if (Engine::GameObject* deeper = ChildNamed(child, name))
            return deeper;
    }
    return nullptr;
}
}  // namespace

MenuBot::MenuBot(Engine::InputSystem& in) : input(in) {}

// Refuses a button with a negative laidOutFrame, since the press aims at its screenCenter. Only a
// successful press starts the wait: the next 6 polls just count down and the seventh acts. A
// refused press costs no wait and can be tried at the next poll.
bool MenuBot::Press(Engine::GameObject* go) {
    Engine::Button* button = go ? go->GetComponent<Engine::Button>() : nullptr;
    if (!button || !button->IsInteractable() || button->laidOutFrame < 0)
        return false;
    input.SetMousePosition(button->screenCenter.x, button->screenCenter.y);
    input.script().TapKey(Engine::KeyCode::Mouse0);
    wait = kSettleFrames;
    return true;
}

void MenuBot::PollInput() {
    if (wait > 0) {
        --wait;
        return;
    }
    const int scene = Engine::SceneManager::activeSceneIndex();
    if (scene == kMenuScene) {
        if (!menu)
            menu = Engine::FindObjectOfType<MainMenu>();
        if (menu)
            PlayMenu(*menu);
    } else if (scene == kLevelScene) {
        if (!level) {
            level = Engine::FindObjectOfType<GameManager>();
            // Cleared with each new controller search, so the next level's outcome can be counted.
            resultCounted = false;
        }
        if (level)
            PlayResult(*level);
    }
}

void MenuBot::PlayMenu(MainMenu& m) {
    // A purchase is confirmed one PlayMenu call after the press, once the wait has passed, and
    // counts only if the preferences now show the gun as owned.
    if (pendingBuy > 0) {
        if (Owned(pendingBuy))
            bought.push_back(pendingBuy);
        pendingBuy = 0;
    }
    if (MainMenu::showMainLoading || Shown(m.F_loadingPanl))
        return;
    if (Shown(m.F_quitPanl)) {
        Press(ChildNamed(m.F_quitPanl, "No"));
        return;
    }
    if (Shown(m.F_noCoinPanl)) {
        Press(ChildNamed(m.F_noCoinPanl, "Ok"));
        return;
    }
    const int coins = Engine::Prefs::GetInt(ProgressKeys::TotCoin);
    int best = 0;
    // Counts down and stops at the first hit, so best is the highest-numbered gun the coins cover,
    // or 0 for none.
    for (int g = MainMenu::kGuns; g >= 1 && best == 0; --g) {
        if (ForSale(g) && coins >= MainMenu::GunPrice(g))
            best = g;
    }
    if (Shown(m.F_lvlPanl)) {
        // Back to the shop first when the coins buy something (NEXT opens on the level panel).
        if (best > 0) {
            Press(ChildNamed(m.F_lvlPanl, "Back"));
            return;
        }
        const int levels = static_cast<int>(m.lvlBtns.size());
        // With 30 buttons and a stored level of 14, highest is 14, page is 1 and the button index
        // is 13. With no buttons highest is still 1, and the check against levels below prevents
        // an out-of-range index.
        const int highest = std::clamp(Engine::Prefs::GetInt(ProgressKeys::Level), 1, std::max(1, levels));
        const int page = (highest - 1) / 10;
        if (m.count < page)
            Press(m.F_leftBtn);
        else if (m.count > page)
            Press(m.F_rightBtn);
        else if (highest <= levels)
            Press(m.lvlBtns[static_cast<size_t>(highest - 1)]);
        return;
    }
    if (!Shown(m.F_mPanl))
        return;
    if (best > 0) {
        // Buying takes two presses on separate polls: the gun is selected first, and the buy
        // button follows once temp matches.
        if (m.temp != best) {
            Press(m.F_gunBtn[static_cast<size_t>(best - 1)]);
        } else if (Press(m.F_buyBtn)) {
            pendingBuy = best;
        }
        return;
    }
    int favourite = 1;
    for (int g = MainMenu::kGuns; g >= 1; --g) {
        if (Owned(g)) {
            favourite = g;
            break;
        }
    }
    if (m.temp != favourite && static_cast<size_t>(favourite) <= m.F_gunBtn.size())
        Press(m.F_gunBtn[static_cast<size_t>(favourite - 1)]);
    else
        Press(m.F_playBtn);
}

void MenuBot::PlayResult(GameManager& gm) {
    const std::string_view panel = gm.panelShown();
    if (panel == "success") {
        // The panel stays up over many polls, so the flag keeps one win from being counted again.
        if (!resultCounted) {
            won.push_back({MainMenu::currentLevel, Engine::Prefs::GetInt(ProgressKeys::TotCoin)});
            resultCounted = true;
        }
        if (!campaignDone())
            Press(ChildNamed(gm.F_succed_panel, "Next"));
    } else if (panel == "failure") {
        if (!resultCounted) {
            ++lost;
            resultCounted = true;
        }
        Press(ChildNamed(gm.F_failed_panel, "Restart"));
    }
}

Engine::Json MenuBot::Summary() const {
    Engine::Json levels = Engine::Json::array();
    for (const Win& w : won)
        levels.push_back({{"level", w.level}, {"coins", w.coins}});
    Engine::Json guns = Engine::Json::array();
    for (int g : bought)
        guns.push_back({{"gun", g}, {"name", MainMenu::GunName(g)}});
    return {{"levelsWon", levels}, {"levelsLost", lost}, {"gunsBought", guns}};
}

}  // namespace Quorvane
