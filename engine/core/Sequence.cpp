/*
 * Moves control between nested sequences and records in their shared task which coroutine is
 * innermost and what it waits for. Awaiting a child lowers the task's leaf to it, and the child's
 * end raises the leaf to the parent again.
 */
#include "engine/core/Sequence.h"

namespace Engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.task)
            p.task->leaf = p.parent;
        return p.parent;
    }
    if (p.task)
        p.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.handle.promise();
    // The child inherits the task, so its own waits land in the same record.
    c.task = parent.promise().task;
    c.parent = parent;
    if (c.task)
        c.task->leaf = child.handle;
    return child.handle;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) noexcept {
    SequenceTask* task = h.promise().task;
    if (!task)
        return;
    task->leaf = h;
    task->wait = kind;
    task->frame = Time::frameCount;
    switch (kind) {
        case WaitKind::Seconds:
            // Deadlines are absolute: waiting 2 seconds from time 10 sets 12.
            task->until = Time::time + amount;
            break;
        case WaitKind::SecondsRealtime:
            task->until = Time::realtimeSinceStartup + amount;
            break;
        default:
            task->until = 0.0;
            break;
    }
    task->predicate = std::move(predicate);
    task->signal = std::move(signal);
}

}  // namespace Engine
