/*
 * Keeps a tree of local poses and derives world poses from them lazily. Setters store a local
 * value and mark the subtree dirty; world getters and conversions first recompute whatever is
 * dirty from the topmost ancestor down. World setters convert into the parent's space and then go
 * through the local setters, so the local pose stays the source of truth. Parent pointers and
 * child lists mirror each other and have to change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

void Transform::MarkDirty() {
    hasChanged = true;
    if (worldDirty)
        return;  // Everything below a dirty transform is dirty already.
    worldDirty = true;
    for (Transform* c : children)
        c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!worldDirty)
        return;
    if (parentTransform) {
        // Cleaning the ancestors first means a clean transform never sits below a dirty one, which
        // the early return in MarkDirty relies on.
        parentTransform->UpdateWorld();
        const Transform& p = *parentTransform;
        // Scale applies first, then rotation, then the offset: an unrotated parent at x = 10 with
        // scale 2 puts local x = 1 at world x = 12.
        worldPos = p.worldPos + Quat::Rotate(p.worldRot, p.worldScl * localPos);
        worldRot = Quat::Normalize(p.worldRot * localRot);
        worldScl = p.worldScl * localScl;
    } else {
        worldPos = localPos;
        worldRot = localRot;
        worldScl = localScl;
    }
    worldDirty = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPos = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRot = Quat::Normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScl = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPos;
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRot;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScl;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parentTransform ? Quat::Inverse(parentTransform->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion q = Quat::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // the world rotation on the left, which turns about world axes.
        SetLocalRotation(localRot * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRot * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    // Swings the offset from the pivot, then turns the object by the same angle: at (1, 0, 0),
    // half a turn about y around the origin leads to (-1, 0, 0).
    SetPosition(point + Quat::Rotate(q, position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // The limit is on the squared length, so a target closer than about 1e-6 units gives no usable
    // direction and the rotation stays as it is.
    if (Vec::SqrMagnitude(d) < 1e-12f)
        return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    UpdateWorld();
    return worldPos + Quat::Rotate(worldRot, worldScl * p);
}

// Undoes TransformPoint in reverse order: offset, rotation, scale. With the origin at x = 10 and
// scale 2, world x = 12 gives local 1. An axis with zero scale yields 0 rather than a division by
// zero.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    UpdateWorld();
    Vector3 local = Quat::Rotate(Quat::Inverse(worldRot), p - worldPos);
    return Vector3(worldScl.x != 0 ? local.x / worldScl.x : 0.f, worldScl.y != 0 ? local.y / worldScl.y : 0.f,
                   worldScl.z != 0 ? local.z / worldScl.z : 0.f);
}

Vector3 Transform::TransformVector(Vector3 v) const {
    UpdateWorld();
    return Quat::Rotate(worldRot, worldScl * v);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    UpdateWorld();
    Vector3 local = Quat::Rotate(Quat::Inverse(worldRot), v);
    return Vector3(worldScl.x != 0 ? local.x / worldScl.x : 0.f, worldScl.y != 0 ? local.y / worldScl.y : 0.f,
                   worldScl.z != 0 ? local.z / worldScl.z : 0.f);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    // The rightmost factor acts first, so this matches the scale, rotate, translate order of
    // TransformPoint.
    return glm::translate(Matrix4x4(1.f), worldPos) * glm::mat4_cast(worldRot) *
           glm::scale(Matrix4x4(1.f), worldScl);
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this)
        return;
    if (newParent && newParent->IsChildOf(*this))
        return;  // Would make a loop.
    // The world pose has to be read while the old parent is still linked, because afterwards it
    // would be computed from the new one.
    Vector3 p = position();
    Quaternion q = rotation();
    Vector3 s = lossyScale();
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentTransform = newParent;
    if (newParent)
        newParent->children.push_back(this);
    worldDirty = false;  // Force MarkDirty to walk the subtree.
    MarkDirty();
    if (worldPositionStays) {
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1, 1, 1);
        // Dividing by the new parent's scale keeps the world size: world scale 6 under a parent of
        // scale 2 becomes local 3. Where the parent's axis is zero, the old world scale is stored
        // as the local one.
        SetLocalScale(Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                              ps.z != 0 ? s.z / ps.z : s.z));
        SetPosition(p);
        SetRotation(q);
    }
    // Told last, so the object sees the new links and the final pose.
    if (GameObject* go = gameObject())
        go->OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform)
        t = t->parentTransform;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children[static_cast<size_t>(index)];
}

// Walks one path segment per level, looking at direct children only: "A/B" finds child A, then B
// below it. The first child with a matching name wins, and an empty path or a missing segment
// gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : current->children) {
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform itself, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == &other)
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform)
        return 0;
    const auto& s = parentTransform->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform)
        return;
    auto& s = parentTransform->children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index refers to the list without this transform: among
    // three siblings the highest is 2, and the 3 passed by SetAsLastSibling becomes 2.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parentTransform)
        SetSiblingIndex(static_cast<int>(parentTransform->children.size()));
}

void Transform::DetachChildren() {
    // SetParent removes the child from this list, so each pass shortens it until the loop ends;
    // iterating over the list instead would break as it shrinks.
    while (!children.empty())
        children.back()->SetParent(nullptr, true);
}

}  // namespace Engine
