/*
 * Looks up the player class and its activity field anew on each use, so a replaced activity is
 * picked up and no reference is kept between calls. The shorter Call overloads wrap their
 * arguments in a list and pass it to the last one, while Current stops after the field read and
 * gives the activity to its caller.
 */
#include "engine/platform/HostActivity.h"

#include <utility>

#include "engine/platform/JavaBridge.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

void HostActivity::Settings::Describe(TypeInfo<Settings>& t) {
    t.Field("playerClass", &Settings::playerClass)
        .Field("activityField", &Settings::activityField)
        .Field("activityType", &Settings::activityType);
}

HostActivity::HostActivity() = default;

HostActivity::HostActivity(Settings settings) : settings(std::move(settings)) {}

bool HostActivity::Call(std::string_view method) const {
    return Call(method, std::vector<JavaArg>{});
}

bool HostActivity::Call(std::string_view method, std::string_view arg) const {
    return Call(method, std::vector<JavaArg>{JavaArg(arg)});
}

bool HostActivity::Call(std::string_view method, const std::vector<JavaArg>& args) const {
    JavaClass player = JavaBridge::FindClass(settings.playerClass);
    if (!player)
        return false;
    JavaObject activity = player.GetStaticObjectField(settings.activityField, settings.activityType);
    if (!activity)
        return false;
    // The result is stored first because both references are released before it is returned.
    const bool called = activity.CallVoid(method, args);
    activity.Release();
    player.Release();
    return called;
}

JavaObject HostActivity::Current() const {
    JavaClass player = JavaBridge::FindClass(settings.playerClass);
    return player ? player.GetStaticObjectField(settings.activityField, settings.activityType) : JavaObject();
}

}  // namespace Engine
