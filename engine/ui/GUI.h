#pragma once

#include <memory>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRect.h"

namespace Engine {

// The immediate-mode GUI for OnGUI: textures drawn into screen rectangles (pixels, origin top left,
// y down) on top of the canvases. `matrix` maps GUI coordinates to the screen; every behaviour's
// OnGUI starts from the identity and white, so one pass's rotation never carries into another.
class GUI {
public:
    static inline Matrix4x4 matrix{1.f};
    static inline Color color{1.f, 1.f, 1.f, 1.f};  ///< Multiplies what is drawn.

    // Stretches `image` over `position`, through `matrix`. Outside the GUI pass, or with no image,
    // nothing is drawn.
    static void DrawTexture(const UIRect& position, const std::shared_ptr<Texture>& image);

    // Starts a pass appending to `target` (null ends it); the UI system does this at the render step.
    static void BeginPass(UIDrawList* target);
    // Back to the identity matrix and white; the runtime calls it before each OnGUI.
    static void ResetState();

private:
    static inline UIDrawList* drawTarget = nullptr;
};

}  // namespace Engine
