#pragma once

namespace Quorvane {

// The level's shared flags. They belong to the level controller (`GameManager` inherits them, so
// `GameManager::dinoKilled` names them), but they sit at the bottom of the game so the creatures,
// the weapons and the player report a kill, a death or a win without including the controller.
struct LevelFlags {
    static inline bool level_failed = false;   ///< A loss to handle; consumed by the controller.
    static inline bool level_clear = false;    ///< A win to handle; consumed by the controller.
    static inline bool isPause = false;        ///< Paused with the pause button.
    static inline bool OnLevelScreen = false;  ///< The menu opens on its level selection.
    static inline int dinoKilled = 0;          ///< Kills in this level.
    static inline bool crowSelected = false;   ///< The knife is the current weapon (hides zoom).
    static inline bool changeCamPos = false;   ///< The player stands higher than y = 24.
    static inline int Enemy_count = 0;         ///< Falls by one per kit character death.
};

}  // namespace Quorvane
