#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Time.h"

namespace Engine {

// What a suspended sequence waits for before the runtime resumes it.
enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    FixedUpdate,
    EndOfFrame,
    Until,
    While,
    Signal
};

// A one-shot flag something else raises (a tween's end); sequences can wait for it.
class Completion {
public:
    Completion() : state(std::make_shared<bool>(false)) {}
    void Signal() const { *state = true; }
    void Reset() const { *state = false; }
    bool IsDone() const { return *state; }

private:
    std::shared_ptr<bool> state;
};

struct SequenceTask;

// A timed sequence: a coroutine hosted by a behaviour, started and stopped by name.
//   Engine::Sequence Foo() { co_await Engine::WaitForSeconds(1.f); ... }
//   StartSequence("Foo", Foo());
class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceTask* task = nullptr;
        Handle parent;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // The engine builds without exceptions crossing components: a throw inside a sequence is fatal.
        void unhandled_exception() { std::terminate(); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle(h) {}
    Sequence(Sequence&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a sequence runs it to its end as a part of the awaiting one.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    void Destroy() {
        if (handle)
            handle.destroy();
        handle = {};
    }
    Handle handle;
};

struct Sequence::ChildAwaiter {
    Sequence child;
    bool await_ready() const noexcept { return !child.handle; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline Sequence::ChildAwaiter Sequence::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

// The runtime's record of one started sequence and what its innermost coroutine waits for.
struct SequenceTask {
    class Behaviour* host = nullptr;
    std::string name;
    Sequence::Handle root;
    Sequence::Handle leaf;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    Completion signal;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

// Sets what the awaiting coroutine waits for; the runtime resumes it when that comes.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0.0;
    std::function<bool()> predicate;
    Completion signal;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}, {}};
}
// Game time: stands still at time scale 0.
inline WaitAwaiter WaitForSeconds(float seconds) {
    return {WaitKind::Seconds, seconds, {}, {}};
}
inline WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {WaitKind::SecondsRealtime, seconds, {}, {}};
}
inline WaitAwaiter WaitForFixedUpdate() {
    return {WaitKind::FixedUpdate, 0.0, {}, {}};
}
inline WaitAwaiter WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}, {}};
}
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0.0, std::move(predicate), {}};
}
inline WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::While, 0.0, std::move(predicate), {}};
}
inline WaitAwaiter WaitFor(Completion completion) {
    return {WaitKind::Signal, 0.0, {}, std::move(completion)};
}

}  // namespace Engine
