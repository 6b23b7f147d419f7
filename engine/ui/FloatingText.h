#pragma once

#include <string_view>

namespace Engine {

// Short messages ("+200") that rise from the screen centre and fade out over about a second of
// real time, so they finish even while the game is paused. Up to 8 show at once; a ninth replaces
// the oldest. Without a UI system (no UI in the run) nothing is shown.
class FloatingText {
public:
    static void Show(std::string_view text);
};

}  // namespace Engine
