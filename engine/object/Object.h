#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// Shared between an object and every handle to it; `alive` drops when the object is destroyed.
struct RefBlock {
    bool alive = true;
};

// Base of every engine object: an identity and the handle block that `Ref<T>` watches.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique per process, increasing in creation order.
    int64_t GetInstanceID() const { return instanceId; }
    const std::shared_ptr<RefBlock>& RefHandle() const { return block; }
    bool IsAlive() const { return block->alive; }

protected:
    friend class Runtime;
    Object();
    // Handles read empty from here on, before the object's memory goes.
    void MarkDestroyed() { block->alive = false; }

private:
    std::shared_ptr<RefBlock> block;
    int64_t instanceId;
};

}  // namespace Engine
