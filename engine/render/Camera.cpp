/*
 * Keeps enabled cameras in the shared render list and converts between world, viewport and screen
 * space. The view and projection matrices are rebuilt from the public fields and the transform on
 * each call, so changes to them take effect at once. World points go through view, projection and
 * division by w to the viewport, then through `rect` to pixels; ScreenToWorldPoint walks the same
 * path backwards without inverting a matrix.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace Engine {

template <>
struct FieldCodec<Camera::ClearFlags> : PlainCopy<Camera::ClearFlags> {
    static bool Load(Camera::ClearFlags& out, const Json& j, LoadContext& ctx) {
        static const char* const kNames[] = {"skybox", "solidColor", "depth", "nothing"};
        return LoadNamedEnum(out, j, ctx, kNames);
    }
};

Camera::~Camera() {
    // Same removal as in OnDisable, so no freed camera stays in the list.
    RenderWorld::Remove(RenderWorld::Get().cameras, renderSlot,
                        [](Camera* c) -> int& { return c->renderSlot; });
}

void Camera::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().cameras, this, renderSlot);
}
void Camera::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().cameras, renderSlot,
                        [](Camera* c) -> int& { return c->renderSlot; });
}
void Camera::OnDestroy() {
    OnDisable();
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : RenderWorld::Get().cameras) {
        // Creation order decides between several, so the answer does not depend on list order.
        if (c->CompareTag("MainCamera") && (!best || c->GetInstanceID() < best->GetInstanceID()))
            best = c;
    }
    return best;
}

float Camera::aspect() const {
    // The floors keep an empty rect from dividing by zero. On a 1920x1080 screen a rect 0.5 wide
    // and 1 high gives 960 / 1080, about 0.89.
    const float w = static_cast<float>(Screen::width()) * std::max(rect.z, 1e-4f);
    const float h = static_cast<float>(Screen::height()) * std::max(rect.w, 1e-4f);
    return w / h;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Scale is left out, so a scaled object does not distort the view.
    const Matrix4x4 pose = glm::translate(Matrix4x4(1.f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(pose);
}

Matrix4x4 Camera::projectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, as the projection divides by their difference.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)), aspect(), nearPlane,
                                 farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
    const Vector4 clip = projectionMatrix() * view;
    // Avoids dividing by zero for points level with the camera; points behind it still give x and
    // y, along with a negative z.
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {(rect.x + v.x * rect.z) * static_cast<float>(Screen::width()),
            (rect.y + v.y * rect.w) * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float vx = (screen.x / static_cast<float>(Screen::width()) - rect.x) / std::max(rect.z, 1e-4f);
    const float vy = (screen.y / static_cast<float>(Screen::height()) - rect.y) / std::max(rect.w, 1e-4f);
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) * 0.5f);
    // At depth z the view reaches tanHalf * z from its centre to its top edge: 60 degrees and z =
    // 10 give about 5.77. z is measured along the view direction, not along the ray.
    const Vector3 local((vx * 2.f - 1.f) * tanHalf * aspect() * screen.z,
                        (vy * 2.f - 1.f) * tanHalf * screen.z, screen.z);
    return transform()->position() + Quat::Rotate(transform()->rotation(), local);
}

void Camera::Describe(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);
}

}  // namespace Engine
