#pragma once

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace Engine {

// Tweens a value of type T (float, Vector2, Vector3, Color) through a getter and a setter, e.g. a button's
// scale or an image's colour. The start is read from the getter when the tween first runs unless From sets
// it.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T endValue,
               float seconds)
        : get(std::move(getter)), set(std::move(setter)), to(endValue) {
        SetTarget(target);
        SetDuration(seconds);
    }

    // Starts from `value` instead of the current value.
    ValueTween& From(T value) {
        from = value;
        fromGiven = true;
        return *this;
    }
    const T& startValue() const { return from; }
    const T& endValue() const { return to; }

protected:
    void OnStart() override {
        if (!fromGiven && get)
            from = get();
    }
    void Apply(float eased, bool atEnd) override {
        if (!set)
            return;
        if (atEnd) {
            set(eased >= 1.f ? to : from);
        } else {
            set(from + (to - from) * eased);
        }
    }

private:
    std::function<T()> get;
    std::function<void(const T&)> set;
    T from{};
    T to{};
    bool fromGiven = false;
};

}  // namespace Engine
