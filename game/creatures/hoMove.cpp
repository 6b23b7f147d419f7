/*
 * Walks an object along a route by playing one path tween a segment at a time from a sequence.
 * StartMove copies the route, fits the per-waypoint lists to it and starts Move, which prepares
 * the tween and hands over to WalkWaypoints; that loop sends messages, waits out stops, plays a
 * segment and advances currentPoint. wpPos holds positions in walking order, while currentPoint
 * counts in route order, so the two differ on a reversed or shuffled pass. Stop ends both the
 * sequences and the tween, whereas Pause keeps them for Resume.
 */
#include "game/creatures/hoMove.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "game/creatures/PathContainer.h"
#include "game/shared/LevelFlags.h"

namespace Quorvane {

namespace {
constexpr float kStopPointPause = 3.f;  ///< Seconds of game time a "STOP" waypoint holds the walker.
}  // namespace

// Grows all seven lists together, so that one index reaches a message, its type and its argument.
void MessageOptions::AddEntry() {
    message.emplace_back();
    type.push_back(ValueType::None);
    obj.emplace_back();
    text.emplace_back();
    num.push_back(0.f);
    vect2.emplace_back(0.f);
    vect3.emplace_back(0.f);
}

void MessageOptions::Describe(Engine::TypeInfo<MessageOptions>& t) {
    t.Field("message", &MessageOptions::message)
        .Field("type", &MessageOptions::type)
        .Field("obj", &MessageOptions::obj)
        .Field("text", &MessageOptions::text)
        .Field("num", &MessageOptions::num)
        .Field("vect2", &MessageOptions::vect2)
        .Field("vect3", &MessageOptions::vect3);
}

void hoMove::Awake() {
    // Its own generator, seeded from the run's, so a seeded run shuffles the same way every time.
    rand.Seed(Engine::Random::Global().NextUInt());
    if (!anim)
        anim = GetComponent<Engine::Animation>();
}

void hoMove::Start() {
    if (!anim)
        anim = GetComponent<Engine::Animation>();
    if (onStart)
        StartMove();
}

void hoMove::StartMove() {
    if (!pathContainer)
        return;
    TakeWaypoints();
    if (waypoints.size() < 2) {
        // One waypoint has no segment to walk, and every loop type would start its next pass at once.
        Engine::Log::Warning("hoMove needs a path of at least two waypoints. Error in: " + name());
        return;
    }
    // PlaceOnCurrentPoint uses this value as an index into wpPos, so it has to be on the route
    // before Move starts.
    if (currentPoint < 0 || currentPoint >= static_cast<int>(waypoints.size())) {
        Engine::Log::Warning("hoMove starts from waypoint 0: its current point " +
                             std::to_string(currentPoint) + " is not on the path. Error in: " + name());
        currentPoint = 0;
    }
    // The tweens of this walk are built with this speed, and ChangeSpeed scales against it later.
    originSpeed = speed;
    InitStopTimes();
    // A walker without messages keeps an empty list, which SendMessages takes as nothing to send.
    if (!_messages.empty())
        InitMessages();
    StartSequence("Move", Move());
}

void hoMove::Stop() {
    StopAllSequences();
    Engine::Tweens::Kill(gameObject());
    tween.reset();
    PlayIdle();
}

// Puts the walker back on the first waypoint, raised by sizeToAdd, and leaves it standing there
// until StartMove is called. The route is read from the container because waypoints may not have
// been filled yet.
void hoMove::Reset() {
    Stop();
    currentPoint = 0;
    if (!pathContainer)
        return;
    const auto& route = pathContainer->Waypoints();
    if (!route.empty() && route.front())
        transform()->SetPosition(route.front()->position() + Engine::Vector3(0.f, sizeToAdd, 0.f));
}

// The tween's pause halts the segment under way, and the waiting flag keeps WalkWaypoints from
// starting the next one.
void hoMove::Pause() {
    waiting = true;
    Engine::Tweens::Pause(gameObject());
    PlayIdle();
}

void hoMove::Resume() {
    waiting = false;
    Engine::Tweens::Play(gameObject());
    PlayWalk();
}

void hoMove::SetPath(PathContainer* newPath) {
    Stop();
    pathContainer = newPath;
    currentPoint = 0;
    waypoints.clear();
    if (newPath)
        waypoints = newPath->Waypoints();
    StartMove();
}

void hoMove::setCurrentPoint(int /*point*/) {
    // Walks the route again from its beginning, gliding there from where the walker stands.
    Stop();
    moveToPath = true;
    SetPath(pathContainer.Get());
}

void hoMove::ChangeSpeed(float value) {
    speed = value;
    if (!tween || originSpeed <= 0.f || value <= 0.f)
        return;
    // In speed mode, going from 2 to 4 gives a time scale of 4 / 2 = 2. Otherwise the value is a
    // duration, so going from 2 to 4 seconds gives 2 / 4 = 0.5, half the pace.
    tween->timeScale = timeValue == TimeValue::speed ? value / originSpeed : originSpeed / value;
}

// Returns the entry for a waypoint, adding blank messages until messageID exists: with one message
// present, asking for index 2 adds two. The pointer leads into _messages, so do not keep it across
// a change to that list's size. An unknown waypoint logs an error and gives null.
MessageOptions* hoMove::GetMessageOption(int waypointID, int messageID) {
    // Set up before the walk starts, it counts the waypoints of the route.
    if (waypoints.empty() && pathContainer)
        TakeWaypoints();
    InitMessages();
    if (waypointID < 0 || waypointID >= static_cast<int>(_messages.size())) {
        Engine::Log::Error("hoMove has no waypoint " + std::to_string(waypointID) + ". Error in: " + name());
        return nullptr;
    }
    MessageOptions& options = _messages[static_cast<size_t>(waypointID)];
    while (options.count() <= messageID)
        options.AddEntry();
    return &options;
}

void hoMove::PlayWalk() {
    if (anim)
        anim->Play("walk");
}

void hoMove::PlayIdle() {
    if (anim)
        anim->Play("idle");
}

Engine::Sequence hoMove::Move() {
    if (moveToPath) {
        co_await GlideOntoPath();
    } else {
        FillPositions(false);
        PlaceOnCurrentPoint();
    }
    // ShuffleCycle builds its own tween and puts the current waypoint at index 0, so a random walk
    // starts counting from 0.
    if (looptype == LoopType::random) {
        ShuffleCycle();
        co_await WalkWaypoints(0);
    } else {
        CreateTween();
        // A walker set down at a later waypoint walks on from there, so its count stays on the route.
        co_await WalkWaypoints(currentPoint);
    }
}

Engine::Sequence hoMove::GlideOntoPath() {
    FillPositions(false);
    // The walker's own position starts the tween's path, so up to three waypoints follow it.
    const size_t ahead = std::max<size_t>(1, std::min<size_t>(wpPos.size(), 4) - 1);
    std::vector<Engine::Vector3> glide(wpPos.begin(), wpPos.begin() + static_cast<std::ptrdiff_t>(ahead));
    PlayWalk();
    tween = Engine::Tweens::Path(transform(), std::move(glide), originSpeed, TweenOptions());
    // Only the part that ends at index 0, the first waypoint, is played; the points after it are
    // not walked in this tween.
    tween->PlayPart(-1, 0);
    co_await Engine::WaitFor(tween->completion());
    // Cleared once the glide is done, so a later StartMove sets the walker straight down on its
    // current point.
    moveToPath = false;
    tween->Kill();
    tween.reset();
    FillPositions(false);
}

// Here point counts segments in walking order and currentPoint names the waypoint. With four
// waypoints in pingPong, point runs 0, 1, 2 on the way out while currentPoint goes up to 3; on the
// way back point runs 0, 1, 2 again while currentPoint goes down to 0.
Engine::Sequence hoMove::WalkWaypoints(int firstPoint) {
    for (int point = firstPoint;; ++point) {
        if (point >= static_cast<int>(wpPos.size()) - 1) {
            // A pingPong or random walk begins its next pass at this same waypoint, where the code
            // further down sends the messages and waits. Doing it here as well would do both
            // twice.
            if (looptype != LoopType::pingPong && looptype != LoopType::random) {
                SendMessages(currentPoint);
                if (StopTime(currentPoint) > 0.f)
                    co_await WaitOutStop();
            }
            switch (looptype) {
                case LoopType::none:
                    Stop();
                    co_return;
                case LoopType::loop:
                    // A closed path has one more segment, from the last waypoint back to the
                    // first, which the count of points does not cover.
                    if (closePath && tween) {
                        tween->PlayPart(currentPoint, -1);
                        co_await Engine::WaitFor(tween->completion());
                    }
                    currentPoint = 0;
                    break;
                case LoopType::pingPong:
                    TurnBack();
                    break;
                case LoopType::random:
                    ShuffleCycle();
                    break;
            }
            // The loop's increment turns this into 0, the first segment of the new pass.
            point = -1;
            continue;
        }

        SendMessages(currentPoint);
        if (StopTime(currentPoint) > 0.f)
            co_await WaitOutStop();
        // Placed after the stop and before the next segment, so a pause made during either a stop
        // or a message holds the walker here.
        while (waiting)
            co_await Engine::NextFrame();
        if (!tween)
            co_return;
        PlayWalk();
        tween->PlayPart(point, point + 1);
        co_await Engine::WaitFor(tween->completion());

        if (repeat) {
            --currentPoint;
        } else if (looptype == LoopType::random) {
            // rndIndex moves in step with point and so ends a pass at the last entry of rndArray.
            ++rndIndex;
            currentPoint = rndArray[static_cast<size_t>(rndIndex)];
        } else {
            ++currentPoint;
            // Tags are tested only for waypoints reached by counting forwards. The one a walk
            // begins on, and those of a backward or random pass, are not tested.
            const Engine::Transform* reached = currentPoint < static_cast<int>(waypoints.size())
                                                   ? waypoints[static_cast<size_t>(currentPoint)].Get()
                                                   : nullptr;
            if (reached && reached->gameObject()->CompareTag("STOP")) {
                LevelFlags::level_failed = true;
                Pause();
                co_await Engine::WaitForSeconds(kStopPointPause);
                Resume();
            } else if (reached && reached->gameObject()->CompareTag("end")) {
                // Unlike "STOP", this tag does not hold the walker.
                LevelFlags::level_failed = true;
            }
        }
    }
}

Engine::Sequence hoMove::WaitOutStop() {
    if (tween)
        tween->Pause();
    PlayIdle();
    // Callers come here only with a stop time above 0. A stop of 2 s begun at time 10 lasts
    // through time 12.
    const double until = Engine::Time::time + static_cast<double>(StopTime(currentPoint));
    // A pause ends the stop early: the paused walker then holds until Resume.
    while (Engine::Time::time <= until && !waiting)
        co_await Engine::NextFrame();
}

void hoMove::TakeWaypoints() {
    waypoints = pathContainer->Waypoints();
}

// Only lengthens the list, keeping the times already set. Two times on a route of five waypoints
// gain three zeros, and zero means no stop.
void hoMove::InitStopTimes() {
    if (StopAtPoint.size() < waypoints.size())
        StopAtPoint.resize(waypoints.size(), 0.f);
}

// Brings the list to exactly one entry per waypoint, which SendMessages requires. New entries hold
// one blank message, and entries beyond the route are dropped.
void hoMove::InitMessages() {
    while (_messages.size() < waypoints.size()) {
        _messages.emplace_back();
        _messages.back().AddEntry();
    }
    _messages.resize(std::min(_messages.size(), waypoints.size()));
}

// Reversed, a route of four puts waypoint 3 at index 0 and waypoint 0 at index 3. A waypoint that
// is gone is replaced by the walker's own position, so the indices still match the route.
void hoMove::FillPositions(bool reversed) {
    const size_t n = waypoints.size();
    wpPos.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Engine::Transform* w = waypoints[reversed ? n - 1 - i : i].Get();
        wpPos[i] = (w ? w->position() : transform()->position()) + Engine::Vector3(0.f, sizeToAdd, 0.f);
    }
}

Engine::PathTweenOptions hoMove::TweenOptions() const {
    Engine::PathTweenOptions o;
    o.type = pathtype;
    o.closed = closePath;
    o.local = local;
    o.timeBase = timeValue == TimeValue::speed ? Engine::TimeBase::Speed : Engine::TimeBase::Duration;
    o.ease = easetype;
    // Locking a rotation axis also turns on facing along the path, even if orientToPath is off.
    o.orientToPath = orientToPath || lockAxis != Engine::AxisNone;
    o.lookAhead = lookAhead;
    o.lockRotation = lockAxis;
    o.lockPosition = lockPosition;
    // The tween waits for PlayPart to start each segment and must outlive the end of one to play
    // the next. Repeating is left to WalkWaypoints, hence a single loop.
    o.startPaused = true;
    o.autoKill = false;
    o.loops = 1;
    return o;
}

void hoMove::CreateTween() {
    PlayWalk();
    tween = Engine::Tweens::Path(transform(), wpPos, originSpeed, TweenOptions());
    // The tween is also rebuilt in mid-walk, at a turn or shuffle, so a speed changed since
    // StartMove has to be applied again.
    if (speed != originSpeed)
        ChangeSpeed(speed);
}

void hoMove::PlaceOnCurrentPoint() {
    const size_t at = static_cast<size_t>(currentPoint);
    transform()->SetPosition(wpPos[at]);
    // On the last waypoint there is no next one to face, so the walker keeps its rotation.
    if (orientToPath && at + 1 < wpPos.size())
        transform()->LookAt(wpPos[at + 1]);
}

void hoMove::SendMessages(int point) {
    // If the list does not match the route, nothing is sent, since an index could then belong to
    // another waypoint.
    if (_messages.size() != waypoints.size() || point < 0 || point >= static_cast<int>(_messages.size()))
        return;
    const MessageOptions& m = _messages[static_cast<size_t>(point)];
    using VT = MessageOptions::ValueType;
    for (size_t k = 0; k < m.message.size(); ++k) {
        if (m.message[k].empty())
            continue;
        const VT kind = k < m.type.size() ? m.type[k] : VT::None;
        // Tells whether the argument list is too short for message k, and logs it. The callers
        // then return, so the messages after it are not sent either.
        const auto missing = [&](size_t listSize) {
            if (k < listSize)
                return false;
            Engine::Log::Error("hoMove waypoint " + std::to_string(point) + " message \"" + m.message[k] +
                               "\" has no argument. Error in: " + name());
            return true;
        };
        switch (kind) {
            case VT::None:
                gameObject()->SendMessage(m.message[k]);
                break;
            case VT::Object:
                if (missing(m.obj.size()))
                    return;
                gameObject()->SendMessage(m.message[k], Engine::Value(m.obj[k]));
                break;
            case VT::Text:
                if (missing(m.text.size()))
                    return;
                gameObject()->SendMessage(m.message[k], Engine::Value(m.text[k]));
                break;
            case VT::Numeric:
                if (missing(m.num.size()))
                    return;
                gameObject()->SendMessage(m.message[k], Engine::Value(m.num[k]));
                break;
            case VT::Vector2:
                if (missing(m.vect2.size()))
                    return;
                gameObject()->SendMessage(m.message[k], Engine::Value(m.vect2[k]));
                break;
            case VT::Vector3:
                if (missing(m.vect3.size()))
                    return;
                gameObject()->SendMessage(m.message[k], Engine::Value(m.vect3[k]));
                break;
            default:
                return;
        }
    }
}

float hoMove::StopTime(int point) const {
    if (point < 0 || point >= static_cast<int>(StopAtPoint.size()))
        return 0.f;
    return StopAtPoint[static_cast<size_t>(point)];
}

void hoMove::TurnBack() {
    // The tween does not remove itself when it ends, so the old one is killed before CreateTween
    // replaces the handle.
    if (tween)
        tween->Kill();
    repeat = !repeat;
    FillPositions(repeat);
    CreateTween();
}

void hoMove::ShuffleCycle() {
    rndIndex = 0;
    FillPositions(false);
    if (tween)
        tween->Kill();
    const int n = static_cast<int>(wpPos.size());
    rndArray.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rndArray[static_cast<size_t>(i)] = i;
    // Shuffles from the end, swapping each entry with one at or before it. Both arrays get the
    // same swaps, so rndArray[i] still names the waypoint whose position is wpPos[i].
    for (int j = n - 1; j >= 1; --j) {
        const auto a = static_cast<size_t>(j), b = static_cast<size_t>(rand.Range(0, j + 1));
        std::swap(wpPos[a], wpPos[b]);
        std::swap(rndArray[a], rndArray[b]);
    }
    // The cycle begins where the walker stands.
    const auto here = std::find(rndArray.begin(), rndArray.end(), currentPoint);
    // If the shuffle gives 2, 0, 3, 1 and the walker stands at waypoint 3, the swap gives 3, 0, 2,
    // 1.
    if (here != rndArray.end()) {
        const auto at = static_cast<size_t>(here - rndArray.begin());
        std::swap(wpPos[0], wpPos[at]);
        std::swap(rndArray[0], rndArray[at]);
    }
    rndArray[0] = currentPoint;
    CreateTween();
}

// Messages are registered under text names, so renaming a method does not update the names stored
// in callers' messages.
void hoMove::Describe(Engine::TypeInfo<hoMove>& t) {
    t.Field("path", &hoMove::path)
        .Field("pathContainer", &hoMove::pathContainer)
        .Field("pathtype", &hoMove::pathtype)
        .Field("onStart", &hoMove::onStart)
        .Field("moveToPath", &hoMove::moveToPath)
        .Field("closePath", &hoMove::closePath)
        .Field("orientToPath", &hoMove::orientToPath)
        .Field("local", &hoMove::local)
        .Field("lookAhead", &hoMove::lookAhead)
        .Field("sizeToAdd", &hoMove::sizeToAdd)
        .Field("StopAtPoint", &hoMove::StopAtPoint)
        .Field("_messages", &hoMove::_messages)
        .Field("timeValue", &hoMove::timeValue)
        .Field("speed", &hoMove::speed)
        .Field("easetype", &hoMove::easetype)
        .Field("looptype", &hoMove::looptype)
        .Field("waypoints", &hoMove::waypoints)
        .Field("currentPoint", &hoMove::currentPoint)
        .Field("repeat", &hoMove::repeat)
        .Field("lockAxis", &hoMove::lockAxis)
        .Field("lockPosition", &hoMove::lockPosition)
        .Field("anim", &hoMove::anim)
        .Message("StartMove", &hoMove::StartMove)
        .Message("Stop", &hoMove::Stop)
        .Message("Reset", &hoMove::Reset)
        .Message("Pause", &hoMove::Pause)
        .Message("Resume", &hoMove::Resume)
        .Message("setCurrentPoint", &hoMove::setCurrentPoint)
        .Message("ChangeSpeed", &hoMove::ChangeSpeed)
        .Message("PlayWalk", &hoMove::PlayWalk)
        .Message("PlayIdle", &hoMove::PlayIdle)
        .Message("waitAndSetOffExplosion", &hoMove::waitAndSetOffExplosion);
}

}  // namespace Quorvane
