#pragma once

#include <cstdint>

#include "engine/core/Sequence.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/tween/Easing.h"

namespace Engine {

enum class LoopType {
    Restart = 0,  ///< Each loop starts again from the beginning.
    Yoyo = 1,     ///< Every second loop runs backwards.
};

// One tween: something that moves from a start to an end over a duration of game time, advanced by the
// TweenSystem in frame step 6. Hold it by shared_ptr; a killed tween stays readable but never moves again.
//   co_await Engine::WaitFor(tween->completion());   // in a sequence: resumes when this play is over
class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Ease ease = Ease::Linear;
    int loops = 1;  ///< Plays per run; -1 repeats for ever. [Limit: -1 or >= 1]
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;   ///< Killed on completion; false keeps it for replays.
    float timeScale = 1.f;  ///< Multiplies game time for this tween only. [Limit: >= 0]

    // Resumes a paused tween; a completed one stays completed (Restart plays it again).
    void Play();
    void Pause();
    // Runs again from the start with a fresh completion.
    void Restart();
    // Jumps to the end at once, as if its time had run out.
    void Complete();
    // Stops it for good where it stands; anyone waiting on its completion is released.
    void Kill();

    bool isActive() const { return !killed; }
    bool isPlaying() const { return playing && !killed && !complete; }
    bool isComplete() const { return complete; }
    /// Seconds of one loop of the current play (at time scale 1).
    float duration() const { return length; }
    /// Seconds played of the current play, loops included.
    float elapsed() const { return time; }
    // Raised once when the current play is over: finished, killed, or replaced by a new play.
    const Completion& completion() const { return done; }

    /// Instance ids this tween answers to in Tweens::Pause / Play / Kill: its target and that target's
    /// object.
    int64_t targetId() const { return targetKey; }
    int64_t ownerId() const { return ownerKey; }

protected:
    Tween() = default;
    // Sets who the tween moves; it dies with that object.
    void SetTarget(Object* target);
    void SetDuration(float seconds) { length = seconds > 0.f ? seconds : 0.f; }
    // A new play: time back to 0 and a fresh completion, releasing waiters of the old one.
    void BeginPlay();

    // Called before the first step of the first play.
    virtual void OnStart() {}
    // Moves the target to `eased` (0 start, 1 end, beyond for overshooting curves); `atEnd` is exact.
    virtual void Apply(float eased, bool atEnd) = 0;

private:
    friend class TweenSystem;
    void Advance(float dt);
    void Finish();

    Ref<Object> target;
    int64_t targetKey = -1;
    int64_t ownerKey = -1;
    float length = 0.f;
    float time = 0.f;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool killed = false;
    Completion done;
};

}  // namespace Engine
