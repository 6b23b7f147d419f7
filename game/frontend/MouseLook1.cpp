/*
 * Turns an object by mouse movement around one or both axes. Start captures the initial rotation
 * and looks up the axes; Update adds scaled input to running angles, limits them, and rebuilds the
 * rotation from that starting pose, so rounding errors do not pile up in the transform.
 */
#include "game/frontend/MouseLook1.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "game/frontend/LookAngles.h"

namespace Quorvane {

using Engine::Quat;

namespace {
// A negative index stands for an axis that was not found and reads as no movement.
float Axis(int index) {
    return index >= 0 ? Engine::Input::GetAxis(index) : 0.f;
}
}  // namespace

float MouseLook1::ClampAngle(float angle, float min, float max) {
    return LookAngles::ClampAngle(angle, min, max);
}

void MouseLook1::Start() {
    // Adds to the existing constraints, so that physics does not turn the body against the look.
    if (auto* body = GetComponent<Engine::Rigidbody>())
        body->constraints |= Engine::kFreezeRotation;
    originalRotation = transform()->localRotation();
    axisX = Engine::Input::FindAxis("Mouse X");
    axisY = Engine::Input::FindAxis("Mouse Y");
}

void MouseLook1::Update() {
    const Engine::Vector3 up(0.f, 1.f, 0.f);
    const Engine::Vector3 right(1.f, 0.f, 0.f);
    switch (axes) {
        case RotationAxes::MouseXAndY: {
            // The limited sum is stored back, so pushing past a limit builds up no excess: 50 plus
            // 2 * 15 with a maximum of 60 stays at 60.
            rotationX = ClampAngle(rotationX + Axis(axisX) * sensitivityX, minimumX, maximumX);
            rotationY = ClampAngle(rotationY + Axis(axisY) * sensitivityY, minimumY, maximumY);
            // Pitch turns around the negated right axis, which equals the negated angle used in
            // the MouseY case.
            transform()->SetLocalRotation(originalRotation * Quat::AngleAxis(rotationX, up) *
                                          Quat::AngleAxis(rotationY, -right));
            break;
        }
        case RotationAxes::MouseX:
            rotationX = ClampAngle(rotationX + Axis(axisX) * sensitivityX, minimumX, maximumX);
            transform()->SetLocalRotation(originalRotation * Quat::AngleAxis(rotationX, up));
            break;
        case RotationAxes::MouseY:
            rotationY = ClampAngle(rotationY + Axis(axisY) * sensitivityY, minimumY, maximumY);
            transform()->SetLocalRotation(originalRotation * Quat::AngleAxis(-rotationY, right));
            break;
    }
}

void MouseLook1::Describe(Engine::TypeInfo<MouseLook1>& t) {
    t.Field("axes", &MouseLook1::axes)
        .Field("sensitivityX", &MouseLook1::sensitivityX)
        .Field("sensitivityY", &MouseLook1::sensitivityY)
        .Field("minimumX", &MouseLook1::minimumX)
        .Field("maximumX", &MouseLook1::maximumX)
        .Field("minimumY", &MouseLook1::minimumY)
        .Field("maximumY", &MouseLook1::maximumY)
        .Field("rotationX", &MouseLook1::rotationX)
        .Field("rotationY", &MouseLook1::rotationY);
}

}  // namespace Quorvane
