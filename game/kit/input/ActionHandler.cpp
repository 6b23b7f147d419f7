/*
 * Implements combining, removing and running for both the plain and the axis-value call lists. The
 * two share one removal routine, and both skip calls whose engine object is gone.
 */
#include "game/kit/input/ActionHandler.h"

#include <algorithm>

#include "game/kit/input/AxisHandler.h"

namespace Gunline {

namespace {

template <class Calls>
void RemoveLastRun(Calls& calls, const Calls& run) {
    // The size test also keeps the unsigned subtraction below from wrapping.
    if (run.empty() || run.size() > calls.size())
        return;
    // Searches from the back: for A B A B minus A B, start begins at 2, matches there and leaves
    // the first A B. The decrement inside the test lets start reach 0 without wrapping.
    for (size_t start = calls.size() - run.size() + 1; start-- > 0;) {
        if (std::equal(run.begin(), run.end(), calls.begin() + static_cast<std::ptrdiff_t>(start))) {
            calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(start),
                        calls.begin() + static_cast<std::ptrdiff_t>(start + run.size()));
            return;
        }
    }
}

}  // namespace

ActionHandler& ActionHandler::operator+=(const ActionHandler& other) {
    calls.insert(calls.end(), other.calls.begin(), other.calls.end());
    return *this;
}

ActionHandler& ActionHandler::operator-=(const ActionHandler& other) {
    RemoveLastRun(calls, other.calls);
    return *this;
}

void ActionHandler::Invoke() const {
    // By index: a handler may bind or unbind while the list runs.
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.alive && !c.alive->alive)
            continue;
        // The reference c must not be used after this call, since a handler that binds another may
        // reallocate the list.
        c.fn(c.target);
    }
}

AxisHandler& AxisHandler::operator+=(const AxisHandler& other) {
    calls.insert(calls.end(), other.calls.begin(), other.calls.end());
    return *this;
}

AxisHandler& AxisHandler::operator-=(const AxisHandler& other) {
    RemoveLastRun(calls, other.calls);
    return *this;
}

void AxisHandler::Invoke(float value) const {
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.alive && !c.alive->alive)
            continue;
        c.fn(c.target, value);
    }
}

}  // namespace Gunline
