/*
 * Passes a permission request to a configurable static host method through JavaBridge, and reports
 * success at once where no bridge is available.
 */
#include "engine/platform/RuntimePermissions.h"

#include <utility>

#include "engine/platform/JavaBridge.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void RuntimePermissions::Settings::Describe(TypeInfo<Settings>& t) {
    t.Field("requesterClass", &Settings::requesterClass).Field("requestMethod", &Settings::requestMethod);
}

RuntimePermissions::RuntimePermissions() = default;

RuntimePermissions::RuntimePermissions(Settings settings) : settings(std::move(settings)) {}

bool RuntimePermissions::Request(const std::vector<std::string>& permissions) const {
    if (!JavaBridge::IsAvailable())
        return true;
    JavaClass requester = JavaBridge::FindClass(settings.requesterClass);
    // The whole list travels as a single argument, matching the method's one String[] parameter.
    return requester.CallStaticVoid(settings.requestMethod, {JavaArg(permissions)});
}

}  // namespace Engine
