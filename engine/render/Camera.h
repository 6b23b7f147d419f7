#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// A view into the scene. Enabled cameras draw in ascending `depth` into their `rect` of the screen:
// the player's main camera, a weapon camera over it that clears only depth, a HUD camera.
// Looks along its object's +Z; +X is screen right, +Y screen up.
class Camera : public Behaviour {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.f;     ///< Vertical, degrees. [Limit: 1..179]
    float nearClipPlane = 0.3f;   ///< [Limit: > 0]
    float farClipPlane = 1000.f;  ///< [Limit: > nearClipPlane]
    float depth = 0.f;            ///< Lower draws first.
    ClearFlags clearFlags = ClearFlags::Skybox;
    Vector4 backgroundColor{0.19f, 0.3f, 0.47f, 1.f};  ///< Used by SolidColor.
    int cullingMask = -1;                              ///< Bit n set: objects on layer n are drawn.
    Vector4 rect{0, 0, 1,
                 1};  ///< Viewport (x, y, width, height) as fractions of the screen, from bottom left.

    ~Camera() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    float aspect() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Screen pixels (x right from the left edge, y up from the bottom edge) and z metres ahead.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport fractions (0..1 across this camera's rect) and z metres ahead.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // A point `z` metres ahead under the screen pixel (x, y).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeInfo<Camera>& t);

private:
    int renderSlot = -1;
};

}  // namespace Engine
