#pragma once

#include <string_view>
#include <vector>

#include "engine/platform/JavaArg.h"
#include "engine/platform/JavaRef.h"

namespace Engine {

// A Java object the game holds (a global reference, freed when the handle goes). Empty when the
// lookup that made it failed or found null; every call on an empty handle fails quietly.
class JavaObject {
public:
    JavaObject() = default;

    bool IsValid() const { return static_cast<bool>(ref); }
    explicit operator bool() const { return IsValid(); }

    // The jobject behind the handle, for an argument that borrows it (JavaArg::Object).
    void* Handle() const { return ref.Get(); }
    // Calls the public method `method` with exactly the parameter kinds of `args` that returns an object
    // of JNI type `result` ("Landroid/content/Intent;"); empty when there is none, it threw or gave null.
    JavaObject CallObject(std::string_view method, const std::vector<JavaArg>& args,
                          std::string_view result) const;
    // Calls the object's public void method `method` whose parameters are exactly the kinds of `args`.
    // False, with nothing pending and nothing logged, when there is no such method or it threw.
    bool CallVoid(std::string_view method, const std::vector<JavaArg>& args = {}) const;

    void Release() { ref.Reset(); }

private:
    friend class JavaClass;
    explicit JavaObject(JavaRef ref) : ref(std::move(ref)) {}

    JavaRef ref;
};

}  // namespace Engine
