#pragma once

#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Value.h"

namespace Gunline {

// Messages by method name: every component whose own class registered a method of that name and
// with that many parameters gets it, in component order; inherited methods do not count and an
// object with no receiver is fine.
class EventHandler {
public:
    static Engine::GameObject* Send(Engine::GameObject* obj, std::string_view methodName,
                                    std::span<const Engine::Value> parameters = {});
    template <class T>
    requires std::is_base_of_v<Engine::Component, T>
    static T* Send(T* obj, std::string_view methodName, std::span<const Engine::Value> parameters = {}) {
        if (obj)
            Send(obj->gameObject(), methodName, parameters);
        return obj;
    }
};

}  // namespace Gunline
