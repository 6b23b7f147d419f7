/*
 * Delivers a message, given by method name, to the components of one object. Send first gathers
 * references to the components that have a type, then searches each live one's message table and
 * calls the match with the given parameters.
 */
#include "game/kit/utils/EventHandler.h"

#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/TypeDescriptor.h"

namespace Gunline {

Engine::GameObject* EventHandler::Send(Engine::GameObject* obj, std::string_view methodName,
                                       std::span<const Engine::Value> parameters) {
    if (!obj)
        return obj;
    // Receivers first: a method may add or remove components while the message goes round.
    std::vector<Engine::Ref<Engine::Component>> receivers;
    for (const auto& c : obj->components()) {
        if (c->type())
            receivers.emplace_back(c.get());
    }
    const int arity = static_cast<int>(parameters.size());
    for (const Engine::Ref<Engine::Component>& r : receivers) {
        Engine::Component* c = r.Get();
        if (!c)
            continue;
        const Engine::TypeDescriptor* type = c->type();
        for (const Engine::MessageInfo& m : type->messages) {
            // Only the name and the number of parameters are compared, not their types.
            if (m.name != methodName || m.arity != arity)
                continue;
            m.call(type->self(c), parameters);
            // One call per component: the first matching entry wins.
            break;
        }
    }
    return obj;
}

}  // namespace Gunline
