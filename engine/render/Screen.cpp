/*
 * Stores the drawing size, raising zero or negative sides to 1.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace Engine {

void Screen::SetSize(int width, int height) {
    w = std::max(width, 1);
    h = std::max(height, 1);
}

}  // namespace Engine
