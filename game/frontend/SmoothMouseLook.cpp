/*
 * Turns the object a little each frame towards a target built from a base yaw, the look angles and
 * the recoil. Start fixes the base and must run first, since Update does nothing until the
 * transform is stored. Other code steers by changing the angle and recoil fields between frames.
 */
#include "game/frontend/SmoothMouseLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "game/frontend/LookAngles.h"

namespace Quorvane {

using Engine::Quat;

void SmoothMouseLook::Start() {
    // Keeps physics from turning the body, which would compete with the rotation written in
    // Update.
    if (auto* body = GetComponent<Engine::Rigidbody>())
        body->constraints |= Engine::kFreezeRotation;
    myTransform = transform();
    const Engine::GameObject* eye = Engine::GameObject::FindWithTag("MainCamera");
    // Takes just the main camera's yaw, so the base is level; without such a camera it is 0.
    const float yaw = eye ? eye->transform()->eulerAngles().y : 0.f;
    originalRotation = Quat::Euler(0.f, yaw, 0.f);
    sensitivityAmt = sensitivity;
    Engine::Cursor::visible = false;
}

void SmoothMouseLook::Update() {
    Engine::Cursor::lockState = Engine::CursorLockMode::None;
    Engine::Cursor::visible = true;
    // Also protects the division by timeScale below.
    if (Engine::Time::timeScale <= 0.f || Engine::Time::smoothDeltaTime <= 0.f || !myTransform)
        return;
    rotationX = LookAngles::ClampAngle(rotationX, minimumX, maximumX);
    // The limits shift by the recoil so that the sum stays in range: with recoilY 5 and the
    // default limits, rotationY may run from -90 to 80, and the sum from -85 to 85.
    rotationY = LookAngles::ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    const Engine::Quaternion target = originalRotation *
                                      Quat::AngleAxis(rotationX + recoilX, Engine::Vector3(0.f, 1.f, 0.f)) *
                                      Quat::AngleAxis(rotationY + recoilY, Engine::Vector3(-1.f, 0.f, 0.f));
    // At a timeScale of 1 and 60 frames a second, the default speed gives 0.35 of the remaining
    // turn per frame.
    const float t = smoothSpeed * Engine::Time::smoothDeltaTime * 60.f / Engine::Time::timeScale;
    // Slerp can introduce roll, so the result goes through Euler angles and is rebuilt with z at
    // 0.
    const Engine::Vector3 e = Quat::EulerAngles(Quat::Slerp(myTransform->rotation(), target, t));
    myTransform->SetRotation(Quat::Euler(e.x, e.y, 0.f));
}

void SmoothMouseLook::Describe(Engine::TypeInfo<SmoothMouseLook>& t) {
    t.Field("sensitivity", &SmoothMouseLook::sensitivity)
        .Field("minimumX", &SmoothMouseLook::minimumX)
        .Field("maximumX", &SmoothMouseLook::maximumX)
        .Field("minimumY", &SmoothMouseLook::minimumY)
        .Field("maximumY", &SmoothMouseLook::maximumY)
        .Field("rotationX", &SmoothMouseLook::rotationX)
        .Field("rotationY", &SmoothMouseLook::rotationY)
        .Field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
        .Field("recoilX", &SmoothMouseLook::recoilX)
        .Field("recoilY", &SmoothMouseLook::recoilY);
}

}  // namespace Quorvane
