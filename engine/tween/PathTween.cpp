/*
 * Moves a Transform along a TweenPath, and can turn it to face its way. The constructor puts the
 * target's current position before the waypoints, builds the path and sets the timing; PlayPart
 * narrows the play to a stretch between two knots. On each step the Tween base calls Apply with an
 * eased share, which becomes a distance, then a point, then a position, and Orient follows when
 * rotation is wanted.
 */
#include "engine/tween/PathTween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Quat.h"

namespace Engine {

namespace {
constexpr float kTinyDistance = 1e-5f;

// Locked axes keep the current value: current (1, 2, 3), wanted (4, 5, 6) and AxisY give (4, 2,
// 6). Orient uses it for Euler angles too.
Vector3 KeepLocked(Vector3 current, Vector3 wanted, AxisMask locked) {
    if (locked & AxisX)
        wanted.x = current.x;
    if (locked & AxisY)
        wanted.y = current.y;
    if (locked & AxisZ)
        wanted.z = current.z;
    return wanted;
}
}  // namespace

PathTween::PathTween(Transform* target, std::vector<Vector3> points, float durationOrSpeed,
                     const PathTweenOptions& options)
    : mover(target), settings(options) {
    SetTarget(target);
    waypoints = static_cast<int>(points.size());
    const Vector3 start =
        !target ? Vector3(0.f) : (settings.local ? target->localPosition() : target->position());
    // The start becomes knot 0, so waypoint n is knot n + 1, as FromKnot and ToKnot expect.
    // Passing 1 to Build makes a closed path return to the first waypoint, not to the start
    // position.
    points.insert(points.begin(), start);
    shape.Build(std::move(points), settings.type, settings.closed, 1);
    if (settings.timeBase == TimeBase::Speed) {
        settings.ease = Ease::Linear;
        // A path 12 long at speed 4 takes 3 seconds. Zero or negative speed gives duration 0,
        // which finishes on the first step.
        whole = durationOrSpeed > 0.f ? shape.length() / durationOrSpeed : 0.f;
    } else {
        whole = durationOrSpeed > 0.f ? durationOrSpeed : 0.f;
    }
    ease = settings.ease;
    loops = settings.loops;
    loopType = settings.loopType;
    autoKill = settings.autoKill;
    partFrom = 0.f;
    partTo = shape.length();
    partEndKnot = shape.knotCount() - 1;
    SetDuration(whole);
    if (settings.startPaused)
        Pause();
}

bool PathTween::PlayPart(int fromWaypoint, int toWaypoint) {
    if (!isActive())
        return false;
    // Three waypoints on an open path make knots 0 to 3, so the part 0 to 2 runs from knot 1 to
    // knot 3, and waypoint 3 is refused. On a closed path, 3 is the closing knot.
    const int from = FromKnot(fromWaypoint), to = ToKnot(toWaypoint);
    const int last = shape.knotCount() - 1;
    if (fromWaypoint < -1 || toWaypoint < -1 || from > last || to > last || from > to) {
        Log::Error("A path tween of " + std::to_string(waypoints) + " waypoints cannot play from waypoint " +
                   std::to_string(fromWaypoint) + " to waypoint " + std::to_string(toWaypoint));
        return false;
    }
    partFrom = shape.KnotDistance(from);
    partTo = shape.KnotDistance(to);
    partEndKnot = to;
    // Starting from the part's own beginning keeps Apply from taking the first step for a
    // backwards one.
    lastDistance = partFrom;
    const float total = shape.length();
    // With 6 seconds for a length of 12, the part from distance 3 to 9 takes 3 seconds.
    SetDuration(total > 0.f ? whole * (partTo - partFrom) / total : 0.f);
    BeginPlay();
    return true;
}

void PathTween::Apply(float eased, bool atEnd) {
    Transform* t = mover.Get();
    if (!t)
        return;
    // Overshooting curves give shares outside 0 to 1, so the distance may leave the part; Wrap
    // brings it back onto the path.
    const float distance = partFrom + (partTo - partFrom) * eased;
    // The end of a part is its waypoint exactly, not a point looked up along the curve.
    const Vector3 point =
        atEnd && eased >= 1.f ? shape.Knot(partEndKnot) : shape.PointAt(shape.Wrap(distance));
    const Vector3 current = settings.local ? t->localPosition() : t->position();
    const Vector3 next = KeepLocked(current, point, settings.lockPosition);
    if (settings.local) {
        t->SetLocalPosition(next);
    } else {
        t->SetPosition(next);
    }
    // A rotation lock alone also turns facing on. Orient gets the path point, not the locked
    // position, so locked axes do not skew the direction.
    if (settings.orientToPath || settings.lockRotation != AxisNone)
        Orient(point, distance, distance < lastDistance);
    lastDistance = distance;
}

void PathTween::Orient(Vector3 at, float distance, bool backwards) {
    Transform* t = mover.Get();
    Vector3 direction(0.f);
    if (settings.lookAhead > 0.f) {
        // The share is of the whole path, even when only a part plays: 0.1 of a length of 20 looks
        // 2 units ahead.
        const float ahead = settings.lookAhead * shape.length() * (backwards ? -1.f : 1.f);
        direction = shape.PointAt(shape.Wrap(distance + ahead)) - at;
    }
    // At the end of an open path the point ahead falls onto the current one, so the tangent takes
    // over. If that is zero too, the rotation stays as it is.
    if (glm::dot(direction, direction) < kTinyDistance * kTinyDistance) {
        direction = shape.TangentAt(shape.Wrap(distance)) * (backwards ? -1.f : 1.f);
    }
    if (glm::dot(direction, direction) < kTinyDistance * kTinyDistance)
        return;
    const Quaternion current = settings.local ? t->localRotation() : t->rotation();
    Vector3 euler = Quat::EulerAngles(Quat::LookRotation(direction));
    euler = KeepLocked(Quat::EulerAngles(current), euler, settings.lockRotation);
    const Quaternion q = Quat::Euler(euler);
    if (settings.local) {
        t->SetLocalRotation(q);
    } else {
        t->SetRotation(q);
    }
}

}  // namespace Engine
