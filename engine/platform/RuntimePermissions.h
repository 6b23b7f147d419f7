#pragma once

#include <string>
#include <vector>

#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// Asks the platform for runtime permissions ("android.permission.READ_PHONE_STATE"), synchronously.
// Desktop grants everything; with a VM the request goes to a static host method taking a String[].
class RuntimePermissions {
public:
    struct Settings {
        std::string requesterClass = "com/quorvane/Permissions";  ///< Host class with the request method.
        std::string requestMethod = "requestPermissions";         ///< Its public static void (String[]).

        static void Describe(TypeInfo<Settings>& t);
    };

    RuntimePermissions();
    explicit RuntimePermissions(Settings settings);

    // True on desktop; with a VM, true once the host method has answered, false (quietly) when the
    // requester is missing or threw.
    bool Request(const std::vector<std::string>& permissions) const;

    const Settings& GetSettings() const { return settings; }

private:
    Settings settings;
};

}  // namespace Engine
