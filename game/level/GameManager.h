#pragma once

#include <vector>

#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "game/shared/LevelFlags.h"

namespace Engine {
class Text;
class Animator;
}  // namespace Engine
namespace Gunline {
class IHealth;
class GNLInputManager;
}  // namespace Gunline

namespace Quorvane {

class RandomObjects;

// Runs one level: places the player, starts the spawner, keeps the labels current, turns the
// outcome flags into the failure or success panel, pays the reward, and handles the level's buttons.
class GameManager : public Engine::Behaviour, public LevelFlags {
public:
    Engine::Ref<Engine::GameObject> F_player;
    Engine::Ref<Engine::GameObject> F_failed_panel;
    Engine::Ref<Engine::GameObject> F_succed_panel;
    Engine::Ref<Engine::GameObject> F_resume_panel;
    Engine::Ref<Engine::GameObject> F_gainBtn;
    Engine::Ref<Engine::GameObject> F_zoomBtn;
    Engine::Ref<Engine::GameObject> F_wpnChangeBtn;
    Engine::Ref<Engine::GameObject> F_pauseBtn;
    Engine::Ref<Engine::Text> F_txtKill;
    Engine::Ref<Engine::Text> F_txtScore;
    Engine::Ref<Engine::Text> F_txtTot;
    Engine::Ref<Engine::Text> F_lvlTxt;
    Engine::Ref<Engine::Text> F_lvlPrcntTxt;
    int score = 0;
    int bonus = 0;
    std::vector<Engine::Ref<Engine::GameObject>> destination;  ///< The "end" points, found on start.

    void Start() override;
    void Update() override;

    void Pause();
    void Resume();
    void restart();
    void replay();
    void home();
    void next();
    void IncHealth();
    void ShowAD();
    void OnScripts();
    void pop();

    // Which panel the level ended on: "none", "failure" or "success".
    const char* panelShown() const;
    // Whether a win or a loss request was handled in this level (the flags themselves are consumed).
    bool levelClearSeen() const { return clearSeen; }
    bool levelFailedSeen() const { return failedSeen; }

    static void Describe(Engine::TypeInfo<GameManager>& t);

private:
    void SetRadarEnabled(bool value);
    // The pause key works through the kit's input step; the pause panel follows what it decided.
    void FollowKitPause();
    // A result panel is up: the play-time buttons go, the kit takes no play input, the cursor is free.
    void ShowResult(Engine::GameObject* panel);
    bool ResultShown() const;
    // The player stands on the ground at `at`, so the level never starts with a fall.
    void PlaceOnGround(Engine::Vector3 at);
    void SetLabel(Engine::Text* label, int value);

    Engine::Ref<Engine::Behaviour> radar;  ///< The player's radar, found by its class name on start.
    Engine::Ref<Gunline::IHealth> playerHealth;
    Engine::Ref<RandomObjects> spawner;
    Engine::Ref<Gunline::GNLInputManager> kitInput;
    bool popScheduled = false;
    bool clearSeen = false;
    bool failedSeen = false;
};

}  // namespace Quorvane
