#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/reflect/JsonFwd.h"

namespace Engine {

class GameObject;
class Object;

// What a field reader may ask of the scene or template being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports `what` at the position of `at` in its file; the load then fails.
    virtual void Error(const Json& at, std::string_view what) = 0;
    // `path` names an object of the tree being loaded ("Root/Child", or "./Child" from the object whose
    // field this is); `assign` runs once the whole tree exists and returns false when the object does not
    // fit.
    virtual void ResolveObjectLater(const Json& at, std::string path,
                                    std::function<bool(GameObject*)> assign) = 0;
    // The root of a template tree by its asset path, loaded once per run; null after an error.
    virtual GameObject* LoadTemplate(const Json& at, const std::string& path) = 0;
};

// Maps objects of a copied tree to their copies; anything outside the tree maps to itself.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual Object* Map(Object* original) const = 0;
};

}  // namespace Engine
