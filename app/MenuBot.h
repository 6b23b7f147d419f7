#pragma once

#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Json.h"

namespace Engine {
class GameObject;
class InputSystem;
}  // namespace Engine

namespace Quorvane {

class MainMenu;
class GameManager;

// Plays the front end the way a player would, by pointer presses on the buttons through the input
// layer: in the menu it buys the best gun it can afford, shows its best owned gun, opens the level
// panel and picks the highest unlocked level; on a result panel it presses NEXT after a win and
// RESTART after a loss. With a campaign length it stops once that many levels are won.
class MenuBot final : public Engine::RuntimeModule {
public:
    explicit MenuBot(Engine::InputSystem& input);
    void PollInput() override;  ///< Runs before the input layer reads this frame.

    void SetCampaign(int levels) { campaignLength = levels; }
    bool campaignDone() const { return campaignLength > 0 && static_cast<int>(won.size()) >= campaignLength; }
    bool hasReport() const { return !won.empty() || lost > 0 || !bought.empty(); }
    // The summary's "campaign" section: levels won in order with the coins after each, levels lost,
    // guns bought.
    Engine::Json Summary() const;

private:
    struct Win {
        int level;
        int coins;
    };
    static constexpr int kSettleFrames = 6;  ///< Frames between presses, so each screen has laid out.

    void PlayMenu(MainMenu& menu);
    void PlayResult(GameManager& level);
    // A press and release over the button's centre; false while it cannot be pressed.
    bool Press(Engine::GameObject* button);

    Engine::InputSystem& input;
    Engine::Ref<MainMenu> menu;
    Engine::Ref<GameManager> level;
    bool resultCounted = false;  ///< This level's outcome is counted.
    int wait = 0;
    int pendingBuy = 0;  ///< The gun the buy button was pressed for.
    int campaignLength = 0;
    int lost = 0;  ///< Levels lost and restarted.
    std::vector<Win> won;
    std::vector<int> bought;
};

}  // namespace Quorvane
