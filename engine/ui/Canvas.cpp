/*
 * Keeps the shared list of enabled canvases and computes how many pixels a canvas unit covers on a
 * given screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeInfo.h"

namespace Engine {

// A canvas freed without being disabled (a tree never woken) must not stay listed.
Canvas::~Canvas() {
    std::erase(enabledCanvases, this);
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::ScaleFor(int w, int h) const {
    const float rw = referenceResolution.x > 0.f ? referenceResolution.x : 1920.f;
    const float rh = referenceResolution.y > 0.f ? referenceResolution.y : 1080.f;
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // At least one pixel is assumed, so log2 stays finite for a zero-sized window.
    const float logW = std::log2(static_cast<float>(std::max(w, 1)) / rw);
    const float logH = std::log2(static_cast<float>(std::max(h, 1)) / rh);
    // With the default reference, a 3840 × 1080 screen gives logW = 1 and logH = 0; a match of 0.5
    // then yields 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::OnEnable() {
    if (std::find(enabledCanvases.begin(), enabledCanvases.end(), this) == enabledCanvases.end()) {
        enabledCanvases.push_back(this);
    }
}

void Canvas::OnDisable() {
    std::erase(enabledCanvases, this);
}

}  // namespace Engine
