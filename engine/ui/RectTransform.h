#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/UIRect.h"

namespace Engine {

// Where a laid-out UI element landed this frame.
struct UIPose {
    UIRect rect;              ///< The element's rectangle in its own space (origin at its pivot, y up).
    Matrix4x4 toScreen{1.f};  ///< Own space to screen pixels (origin top left, y down).
    Vector2 corners[4];       ///< Screen corners of `rect`: top-left, top-right, bottom-right, bottom-left.
    int64_t frame = -1;       ///< Frame of this layout; -1 before the first.
};

// The rectangle of a UI object inside its parent's, alongside the object's Transform: anchors pick
// points of the parent's rectangle (fractions, (0, 0) bottom left), the pivot is the point of this
// rectangle the position refers to, and rotation and scale come from the Transform's local ones.
// Canvas units are pixels of the canvas's reference resolution, y up.
//
// The anchored position is the truth; the Transform's local position follows it at every layout.
// A move of the Transform's local position by code (a page strip sliding) is taken into the
// anchored position at the next layout, so both ways of moving an element work.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};  ///< Lower-left anchor, fraction of the parent's rectangle. [Limit: 0..1]
    Vector2 anchorMax{0.5f, 0.5f};  ///< Upper-right anchor. [Limit: 0..1, >= anchorMin]
    Vector2 pivot{0.5f, 0.5f};      ///< Fraction of this rectangle the position refers to.
    Vector2 anchoredPosition{0.f, 0.f};  ///< Pivot's offset from the anchors' reference point, canvas units.
    Vector2 sizeDelta{100.f, 100.f};     ///< Size added to the anchors' span, canvas units.

    static void Describe(TypeInfo<RectTransform>& t);

    // The anchored position with the Transform's local z (the HUD sets both).
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 p);

    // The results of the last layout (screen pixels, origin top left).
    const UIPose& pose() const { return laid; }
    UIRect rect() const { return laid.rect; }
    // Bounding box of the screen corners.
    UIRect screenRect() const;

    // Places this element in `parent` (the parent's pose) for frame `frame`; run by the UI system.
    const UIPose& Layout(const UIPose& parent, int64_t frame);
    // Takes `pose` as it is (a canvas's own rectangle).
    void SetPose(const UIPose& pose) { laid = pose; }

    // Fills the screen corners of `pose` from its rectangle and matrix.
    static void ComputeCorners(UIPose& pose);

private:
    UIPose laid;
    Vector3 syncedLocal{0.f, 0.f, 0.f};
    bool synced = false;
};

}  // namespace Engine
