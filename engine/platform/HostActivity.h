#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaArg.h"
#include "engine/platform/JavaObject.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// Calls void methods of the host Android activity by name and forgets them: every call finds the player
// class, reads the current activity from its static field, calls the method and releases both references
// (activity first, then class). Any failure is dropped without a log line; the caller writes its own.
class HostActivity {
public:
    // Where the host keeps its current activity; names with slashes or dots.
    struct Settings {
        std::string playerClass = "com/quorvane/GamePlayer";  ///< The engine's player class on the host.
        std::string activityField = "currentActivity";        ///< Its static field holding the activity.
        std::string activityType =
            "Landroid/app/Activity;";  ///< That field's JNI type. [Limit: an object type]

        static void Describe(TypeInfo<Settings>& t);
    };

    HostActivity();
    explicit HostActivity(Settings settings);

    // True when the host method ran to its end; false without a VM, activity or method, or when it threw.
    bool Call(std::string_view method) const;
    // One string argument, passed exactly as given.
    bool Call(std::string_view method, std::string_view arg) const;
    bool Call(std::string_view method, const std::vector<JavaArg>& args) const;
    // The current activity itself, for a caller that passes it on or calls more than void methods;
    // empty without a VM or an activity.
    JavaObject Current() const;

    const Settings& GetSettings() const { return settings; }

private:
    Settings settings;
};

}  // namespace Engine
