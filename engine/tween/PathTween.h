#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace Engine {

enum class TimeBase {
    Duration = 0,  ///< The value given is the time in seconds for the whole path.
    Speed = 1,     ///< The value given is a speed in units per second; the move is linear and even.
};

// Axes of position or rotation, combined as bits: AxisX | AxisZ.
using AxisMask = uint8_t;
inline constexpr AxisMask AxisNone = 0;
inline constexpr AxisMask AxisX = 1;
inline constexpr AxisMask AxisY = 2;
inline constexpr AxisMask AxisZ = 4;

// How a path tween moves its target; the defaults play the whole path once and then kill it.
struct PathTweenOptions {
    PathType type = PathType::CatmullRom;
    bool closed = false;  ///< A closing segment leads from the last point back to the first.
    bool local = false;   ///< Points and motion in the parent's space (local position).
    TimeBase timeBase = TimeBase::Duration;
    Ease ease = Ease::Linear;   ///< Duration mode only; speed mode always moves linearly.
    bool orientToPath = false;  ///< Turn the target to face along the path while it moves.
    float lookAhead = 0.f;      ///< Share of the path ahead to face; 0 faces along the curve. [Limit: 0..1]
    AxisMask lockRotation = AxisNone;  ///< Euler axes orientation leaves as they are (X keeps it level).
    AxisMask lockPosition = AxisNone;  ///< Position axes the tween never changes.
    bool startPaused = false;          ///< Created paused: nothing moves until Play or PlayPart.
    bool autoKill = true;              ///< Killed on completion; false keeps it for further plays.
    int loops = 1;                     ///< [Limit: -1 (for ever) or >= 1]
    LoopType loopType = LoopType::Restart;
};

// Moves a transform along a path that starts where the target stands when the tween is made and then runs
// through the given waypoints. Waypoint numbers index those points; as the first number of a part, -1 is the
// start position, as the second number the end of the path (after the closing segment when closed).
class PathTween final : public Tween {
public:
    PathTween(Transform* target, std::vector<Vector3> waypoints, float durationOrSpeed,
              const PathTweenOptions& options);

    // Plays only the part between two waypoint numbers, for that part's share of the whole path's duration,
    // from its first waypoint; completes exactly on the second. False (and nothing changes) when they do not
    // fit.
    bool PlayPart(int fromWaypoint, int toWaypoint);
    // Plays the whole path again from the start position.
    void PlayWhole() { PlayPart(-1, -1); }

    const TweenPath& path() const { return shape; }
    const PathTweenOptions& options() const { return settings; }
    int waypointCount() const { return waypoints; }
    /// Seconds the whole path takes at time scale 1.
    float wholeDuration() const { return whole; }

protected:
    void Apply(float eased, bool atEnd) override;

private:
    // Knot of a waypoint number as the start (-1 = start position) or the end (-1 = path end) of a part.
    int FromKnot(int waypoint) const { return waypoint < 0 ? 0 : waypoint + 1; }
    int ToKnot(int waypoint) const { return waypoint < 0 ? shape.knotCount() - 1 : waypoint + 1; }
    void Orient(Vector3 at, float distance, bool backwards);

    Ref<Transform> mover;
    PathTweenOptions settings;
    TweenPath shape;
    int waypoints = 0;
    float whole = 0.f;
    float partFrom = 0.f;
    float partTo = 0.f;
    int partEndKnot = 0;
    float lastDistance = 0.f;
};

}  // namespace Engine
