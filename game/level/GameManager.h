#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Text;
class Animator;
}  // namespace Engine
namespace Gunline {
class IHealth;
}

namespace Quorvane {

class RandomObjects;

// Runs one level: places the player, starts the spawner, keeps the labels current, turns the
// outcome flags into the failure or success panel, pays the reward, and handles the level's buttons.
class GameManager : public Engine::Behaviour {
public:
    // Shared level flags: creatures, weapons and the player report through these.
    static inline bool level_failed = false;   ///< A loss to handle; consumed here.
    static inline bool level_clear = false;    ///< A win to handle; consumed here.
    static inline bool isPause = false;        ///< Paused with the pause button.
    static inline bool OnLevelScreen = false;  ///< The menu opens on its level selection.
    static inline int dinoKilled = 0;          ///< Kills in this level.
    static inline bool crowSelected = false;   ///< The knife is the current weapon (hides zoom).
    static inline bool changeCamPos = false;   ///< The player stands higher than y = 24.
    static inline int Enemy_count = 0;         ///< Falls by one per kit character death.

    Engine::Ref<Engine::GameObject> F_player;
    Engine::Ref<Engine::GameObject> F_failed_panel;
    Engine::Ref<Engine::GameObject> F_succed_panel;
    Engine::Ref<Engine::GameObject> F_resume_panel;
    Engine::Ref<Engine::GameObject> F_gainBtn;
    Engine::Ref<Engine::GameObject> F_zoomBtn;
    Engine::Ref<Engine::GameObject> F_wpnChangeBtn;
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
    void SetLabel(Engine::Text* label, int value);

    Engine::Ref<Engine::Behaviour> radar;  ///< The player's radar, found by its class name on start.
    Engine::Ref<Gunline::IHealth> playerHealth;
    Engine::Ref<RandomObjects> spawner;
    bool popScheduled = false;
    bool clearSeen = false;
    bool failedSeen = false;
};

}  // namespace Quorvane
