#pragma once

#include <string>

#include "engine/platform/HostActivity.h"

namespace Quorvane {

// The share button's way to the system's share sheet: a plain-text send intent with the game's
// name as subject and the store link as text, put in a chooser titled "Share Via" and started from
// the host activity. Nothing comes back; the chooser is the system's.
class ShareIntent {
public:
    static constexpr const char* kSubject = "Quorvane";
    static constexpr const char* kChooserTitle = "Share Via";

    // True when the host activity took the chooser; false without a VM, an activity or the intent
    // class, with nothing logged and every reference released.
    static bool Send(const std::string& storeLink, const Engine::HostActivity::Settings& host);
};

}  // namespace Quorvane
