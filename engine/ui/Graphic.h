#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {

class UISystem;

// Something a canvas draws in its element's rectangle: an image or a text. While enabled it draws,
// and when `raycastTarget` is set it catches pointer presses (and hides what is under it from them).
class Graphic : public Behaviour {
public:
    Color color{1.f, 1.f, 1.f, 1.f};  ///< Multiplies the picture; alpha 0 is invisible. [Limit: 0..1 each]
    bool raycastTarget = true;        ///< Catches presses over its rectangle.

    static void Describe(TypeInfo<Graphic>& t);

    // The colour a selectable's state multiplies in (white when none drives this graphic).
    Color tint{1.f, 1.f, 1.f, 1.f};
    Color drawColor() const { return color * tint; }

    // Appends this graphic's quads for its element's pose; run by the UI system.
    virtual void Populate(UIDrawList& out, const UIPose& pose, UISystem& ui) = 0;

protected:
    Graphic() = default;
    // Screen corners of `local` (a rectangle in the element's space), snapped to whole pixels when
    // the element is not rotated, so edges stay crisp.
    static void ScreenCorners(const UIPose& pose, const UIRect& local, Vector2 out[4]);
};

}  // namespace Engine
