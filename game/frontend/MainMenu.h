#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Quorvane {

// The main menu. For now it holds the process-wide choices the level reads; the menu screen
// itself (gun shop, level pages, settings) comes with the front end.
class MainMenu : public Engine::Behaviour {
public:
    static inline int currentLevel = 0;         ///< The level being played; 0 until the menu first runs.
    static inline int p = 0;                    ///< The gun shown in the shop.
    static inline bool showMainLoading = true;  ///< The menu's first loading screen is still due.
    static inline bool showStartAd = true;      ///< Cleared when a level load is requested.

    static void Describe(Engine::TypeInfo<MainMenu>&) {}
};

}  // namespace Quorvane
