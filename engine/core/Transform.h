/*
 * Keeps an object's local pose together with its links to parent and children, and offers the pose
 * in both local and world terms. The Euler, direction and first-sibling shortcuts hold no state of
 * their own: they convert their argument and pass it to SetLocalRotation, SetRotation or
 * SetSiblingIndex, so a change to those setters reaches them too. World values sit in mutable
 * fields, which lets const readers refresh them; a const call may therefore still write to the
 * object.
 */
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vector.h"

namespace Engine {

// Chooses the axes that Translate and Rotate work along; both take Self when the caller names
// none.
enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent; world values are cached
// and recomputed only after something above them moved.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPos; }
    Quaternion localRotation() const { return localRot; }
    Vector3 localScale() const { return localScl; }
    // Worked out from the quaternion on each call, so angles given to SetLocalEulerAngles may come
    // back as a different triple that describes the same rotation.
    Vector3 localEulerAngles() const { return Quat::EulerAngles(localRot); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    // The world rotation applied to the local +Z axis. Scale plays no part, so the result keeps
    // length 1 as long as the rotation is a unit quaternion.
    Vector3 forward() const { return Quat::Rotate(rotation(), Vector3(0, 0, 1)); }
    Vector3 right() const { return Quat::Rotate(rotation(), Vector3(1, 0, 0)); }
    Vector3 up() const { return Quat::Rotate(rotation(), Vector3(0, 1, 0)); }
    // Only the direction is handed on, so any roll the object had about its forward axis is not
    // carried over.
    void SetForward(Vector3 direction) { SetRotation(Quat::LookRotation(direction)); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3(0, 1, 0));
    // Reads the target's world position once; the object does not keep following it.
    void LookAt(const Transform& target, Vector3 worldUp = Vector3(0, 1, 0)) {
        LookAt(target.position(), worldUp);
    }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Quat::Rotate(rotation(), d); }
    // Undoes TransformDirection by applying the inverse rotation. Neither of the two uses position
    // or scale.
    Vector3 InverseTransformDirection(Vector3 d) const { return Quat::Rotate(Quat::Inverse(rotation()), d); }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Transform* parent() const { return parentTransform; }
    // With `worldPositionStays` the world pose is kept and the local one recomputed.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    // Direct children only; grandchildren are not counted.
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // A child by name, or a path of names "Arm/Hand".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Set whenever the pose changes; whoever reads poses (physics) clears it.
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class Runtime;
    Transform() = default;
    void MarkDirty();
    void UpdateWorld() const;

    Vector3 localPos{0, 0, 0};
    Quaternion localRot{1, 0, 0, 0};
    Vector3 localScl{1, 1, 1};
    // Parent and children are plain pointers and the class declares no destructor, so destroying a
    // Transform deletes neither.
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;

    // Starts set, so the identity values below are not taken for a world pose that was already
    // computed.
    mutable bool worldDirty = true;
    mutable Vector3 worldPos{0, 0, 0};
    mutable Quaternion worldRot{1, 0, 0, 0};
    mutable Vector3 worldScl{1, 1, 1};
};

}  // namespace Engine
