#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RefField.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector.h"
#include "engine/tween/PathTween.h"

namespace Engine {
class Animation;
}

namespace Quorvane {

class PathContainer;

// What one waypoint says to its object on arrival: message k is the operation `message[k]` with the
// argument that `type[k]` picks from the list of that kind.
struct MessageOptions {
    enum class ValueType { None = 0, Object = 1, Text = 2, Numeric = 3, Vector2 = 4, Vector3 = 5 };

    std::vector<std::string> message;  ///< Operation names; an empty one is skipped.
    std::vector<ValueType> type;
    std::vector<Engine::Ref<Engine::GameObject>> obj;
    std::vector<std::string> text;
    std::vector<float> num;
    std::vector<Engine::Vector2> vect2;
    std::vector<Engine::Vector3> vect3;

    // Appends message k: no name, no argument.
    void AddEntry();
    int count() const { return static_cast<int>(message.size()); }

    static void Describe(Engine::TypeInfo<MessageOptions>& t);
};

// Walks its object along a route of waypoints one segment at a time, standing at waypoints with a stop
// time, sending each waypoint's messages, playing "walk" on the way and "idle" at rest, and going on at
// the end of the route by its loop type. A creature on a route that reaches a waypoint tagged "STOP" or
// "end" loses the level.
class hoMove : public Engine::Behaviour {
public:
    enum class TimeValue { time = 0, speed = 1 };
    enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3 };

    std::vector<Engine::Ref<PathContainer>> path;  ///< Kept for scenes that list routes; not read.
    Engine::Ref<PathContainer> pathContainer;      ///< The route to walk.
    Engine::PathType pathtype = Engine::PathType::CatmullRom;
    bool onStart = false;     ///< Set off on the first frame.
    bool moveToPath = false;  ///< Glide from where it stands onto the route's first waypoint first.
    bool closePath = false;   ///< A closing segment leads from the last waypoint back to the first.
    bool orientToPath = false;
    bool local = false;                     ///< Moves the local position.
    float lookAhead = 0.f;                  ///< Share of the route ahead to face. [Limit: 0..1]
    float sizeToAdd = 0.f;                  ///< Height above each waypoint.
    std::vector<float> StopAtPoint;         ///< Seconds to stand at waypoint i; 0 walks on.
    std::vector<MessageOptions> _messages;  ///< One per waypoint once set up; empty sends nothing.
    TimeValue timeValue = TimeValue::speed;
    float speed = 5.f;  ///< Units per second, or seconds for the whole route in time mode. [Limit: > 0]
    Engine::Ease easetype = Engine::Ease::Linear;  ///< Time mode only.
    LoopType looptype = LoopType::loop;
    std::vector<Engine::Ref<Engine::Transform>> waypoints;  ///< Taken from the route on StartMove.
    int currentPoint = 0;                                   ///< The waypoint last reached.
    bool repeat = false;                                    ///< On the way back of a ping-pong.
    Engine::AxisMask lockAxis = Engine::AxisNone;      ///< Rotation axes left alone while facing the route.
    Engine::AxisMask lockPosition = Engine::AxisNone;  ///< Position axes the walk never changes.
    Engine::Ref<Engine::Animation> anim;               ///< The object's clip player, with "walk" and "idle".
    std::shared_ptr<Engine::PathTween> tween;
    std::vector<Engine::Vector3> wpPos;  ///< Waypoint positions in travel order, `sizeToAdd` higher.
    Engine::RandomGenerator rand;
    std::vector<int> rndArray;  ///< Waypoint numbers in the order of this random cycle.
    int rndIndex = 0;
    bool waiting = false;     ///< Paused.
    float originSpeed = 0.f;  ///< The speed the tween was made with.

    void Awake() override;
    void Start() override;

    void StartMove();
    void Stop();
    void Reset();
    void Pause();
    void Resume();
    void SetPath(PathContainer* newPath);
    void setCurrentPoint(int point);
    void ChangeSpeed(float value);
    bool isWaiting() const { return waiting; }
    // Makes sure waypoint `waypointID` has message `messageID` and returns its messages; null when there
    // is no such waypoint.
    MessageOptions* GetMessageOption(int waypointID, int messageID);
    void PlayWalk();
    void PlayIdle();
    void waitAndSetOffExplosion() {}

    static void Describe(Engine::TypeInfo<hoMove>& t);

private:
    Engine::Sequence Move();
    Engine::Sequence GlideOntoPath();
    Engine::Sequence WalkWaypoints(int firstPoint);
    Engine::Sequence WaitOutStop();

    void TakeWaypoints();
    void InitStopTimes();
    void InitMessages();
    void FillPositions(bool reversed);
    void CreateTween();
    Engine::PathTweenOptions TweenOptions() const;
    void PlaceOnCurrentPoint();
    void SendMessages(int point);
    float StopTime(int point) const;
    void TurnBack();
    void ShuffleCycle();
};

}  // namespace Quorvane
