#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaArg.h"
#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaRef.h"

namespace Engine {

// A Java class the game holds (a global reference, freed when the handle goes); made by
// JavaBridge::FindClass. Empty when the class was not found; every call on an empty handle fails quietly.
// Failures are dropped without a log line: the caller decides what, if anything, to say.
class JavaClass {
public:
    JavaClass() = default;

    bool IsValid() const { return static_cast<bool>(ref); }
    explicit operator bool() const { return IsValid(); }

    // The static object field `name` of JNI type `type` ("Landroid/app/Activity;"); empty when the field
    // is missing, of another type, or null.
    JavaObject GetStaticObjectField(std::string_view name, std::string_view type) const;
    // Static String and int fields; nullopt when missing (or a null String).
    std::optional<std::string> GetStaticStringField(std::string_view name) const;
    std::optional<int> GetStaticIntField(std::string_view name) const;

    // A new instance through the public constructor whose parameters are exactly the kinds of `args`.
    JavaObject NewObject(const std::vector<JavaArg>& args = {}) const;
    // Calls the public static method `method` with exactly the parameter kinds of `args` that returns an
    // object of JNI type `result`; empty when there is none, it threw or gave null.
    JavaObject CallStaticObject(std::string_view method, const std::vector<JavaArg>& args,
                                std::string_view result) const;
    // Calls the public static void method `method` with exactly the parameter kinds of `args`.
    bool CallStaticVoid(std::string_view method, const std::vector<JavaArg>& args = {}) const;

    void Release() { ref.Reset(); }

private:
    friend class JavaBridge;
    explicit JavaClass(JavaRef ref) : ref(std::move(ref)) {}

    JavaRef ref;
};

}  // namespace Engine
