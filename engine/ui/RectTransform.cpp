/*
 * Places a UI rectangle inside its parent's and derives its matrix and screen corners. Layout
 * needs the parent's finished pose, so parents go before children. It also reconciles the anchored
 * position with the Transform's local position, using the position it wrote last time to detect
 * moves made in between.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition.x, anchoredPosition.y, transform()->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    anchoredPosition = {p.x, p.y};
    Vector3 local = transform()->localPosition();
    // Only z is written here; x and y reach the Transform at the next Layout, and a pending x or y
    // move is still picked up there.
    if (local.z != p.z) {
        local.z = p.z;
        transform()->SetLocalPosition(local);
        syncedLocal.z = p.z;  // a z change is not a move of the anchored position
    }
}

UIRect RectTransform::screenRect() const {
    Vector2 lo = laid.corners[0], hi = laid.corners[0];
    for (const Vector2& c : laid.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

const UIPose& RectTransform::Layout(const UIPose& parent, int64_t frame) {
    Transform* t = transform();
    const UIRect& pr = parent.rect;
    // The parent's rectangle has its origin at the parent's pivot, hence the offset by min(). With
    // an 800x600 parent, anchors (0, 0) and (1, 1) and a sizeDelta of (-20, -20), the size is
    // 780x580.
    const Vector2 aMin = pr.min() + anchorMin * pr.size();
    const Vector2 aMax = pr.min() + anchorMax * pr.size();
    const Vector2 size = aMax - aMin + sizeDelta;
    const Vector2 reference = aMin + (aMax - aMin) * pivot;

    const Vector3 local = t->localPosition();
    // If the last layout wrote x = 10 and code has since set 15, the anchored position gains 5.
    // The first layout has nothing to compare with, so the Transform's x and y are simply
    // overwritten.
    if (synced && local != syncedLocal) {
        anchoredPosition += Vector2(local.x - syncedLocal.x, local.y - syncedLocal.y);
    }
    const Vector3 wanted(reference + anchoredPosition, local.z);
    if (wanted != local)
        t->SetLocalPosition(wanted);
    syncedLocal = wanted;
    synced = true;

    laid.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Scale applies first, then rotation, both about the pivot because that is the rectangle's
    // origin.
    laid.toScreen = parent.toScreen * glm::translate(Matrix4x4(1.f), wanted) *
                    glm::mat4_cast(t->localRotation()) * glm::scale(Matrix4x4(1.f), t->localScale());
    laid.frame = frame;
    ComputeCorners(laid);
    return laid;
}

void RectTransform::ComputeCorners(UIPose& pose) {
    const UIRect& r = pose.rect;
    const Vector2 local[4] = {
        {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
    for (int i = 0; i < 4; ++i) {
        const Vector4 p = pose.toScreen * Vector4(local[i], 0.f, 1.f);
        pose.corners[i] = {p.x, p.y};
    }
}

}  // namespace Engine
