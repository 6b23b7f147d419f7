/*
 * Collects lines in one shared list, each stamped with the time it expires, and drops expired ones
 * at the end of a frame.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Engine {

namespace {
std::vector<DebugDraw::Line>& Store() {
    static std::vector<DebugDraw::Line> lines = [] {
        std::vector<DebugDraw::Line> v;
        v.reserve(1024);
        return v;
    }();
    return lines;
}
}  // namespace

void DebugDraw::DrawLine(Vector3 from, Vector3 to, Vector4 color, float duration) {
    auto& lines = Store();
    if (lines.size() >= kMaxLines)
        return;
    // A negative duration counts as 0; then `until` equals the current time, and EndFrame with
    // that same time removes the line.
    lines.push_back({from, to, color, Time::time + static_cast<double>(std::max(duration, 0.f))});
}

const std::vector<DebugDraw::Line>& DebugDraw::Lines() {
    return Store();
}

void DebugDraw::EndFrame(double now) {
    std::erase_if(Store(), [now](const Line& l) { return l.until <= now; });
}

void DebugDraw::Clear() {
    Store().clear();
}

}  // namespace Engine
