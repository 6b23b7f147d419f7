#pragma once

#include "engine/core/RefField.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfo.h"

namespace Quorvane {

// A look camera that eases towards the angles set on it (it reads no input itself), with recoil
// added on top; it keeps the horizon level.
class SmoothMouseLook : public Engine::Behaviour {
public:
    float sensitivity = 4.f;
    float sensitivityAmt = 4.f;
    float minimumX = -360.f;
    float maximumX = 360.f;
    float minimumY = -85.f;
    float maximumY = 85.f;
    float rotationX = 0.f;
    float rotationY = 0.f;
    float inputY = 0.f;
    float smoothSpeed = 0.35f;
    Engine::Quaternion originalRotation{1.f, 0.f, 0.f, 0.f};
    Engine::Ref<Engine::Transform> myTransform;
    float recoilX = 0.f;  ///< Degrees added to the look.
    float recoilY = 0.f;

    void Start() override;
    void Update() override;

    static void Describe(Engine::TypeInfo<SmoothMouseLook>& t);
};

}  // namespace Quorvane
