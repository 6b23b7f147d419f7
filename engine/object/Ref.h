#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/object/Object.h"

namespace Engine {

// A weak handle to an engine object or component (or an interface it implements).
// It reads as empty once its target has been destroyed; raw pointers are for one call only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(U* target) : ptr(target) {
        if constexpr (std::is_base_of_v<Object, U>) {
            if (target)
                block = target->RefHandle();
        } else if (Object* object = dynamic_cast<Object*>(target)) {
            block = object->RefHandle();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : block(other.Block()), ptr(other.Unchecked()) {}

    T* Get() const { return block && block->alive ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // The target converted to another type it implements, or empty.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    const std::shared_ptr<RefBlock>& Block() const { return block; }
    T* Unchecked() const { return ptr; }
    void Reset() {
        block.reset();
        ptr = nullptr;
    }

private:
    std::shared_ptr<RefBlock> block;
    T* ptr = nullptr;
};

}  // namespace Engine
