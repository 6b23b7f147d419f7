/*
 * Holds the settings and running angles of a look camera that can turn on both axes or just one,
 * starting from a stored base rotation.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// A free-look camera on the touch-control layer's "Mouse X" and "Mouse Y" axes.
class MouseLook1 : public Engine::Behaviour {
public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.f;
    float sensitivityY = 15.f;
    // Limits are in degrees; the yaw range spans a full turn each way, while pitch stops at 60 up
    // or down.
    float minimumX = -360.f;
    float maximumX = 360.f;
    float minimumY = -60.f;
    float maximumY = 60.f;
    float rotationX = 0.f;  ///< Accumulated degrees.
    float rotationY = 0.f;
    Engine::Quaternion originalRotation{1.f, 0.f, 0.f, 0.f};

    void Start() override;
    void Update() override;

    static float ClampAngle(float angle, float min, float max);

    static void Describe(Engine::TypeInfo<MouseLook1>& t);

private:
    int axisX = -1;
    int axisY = -1;
};

}  // namespace Quorvane
