#pragma once

#include "engine/core/RuntimeModule.h"

namespace Quorvane {

// Tells the player on screen, every few seconds, while their progress cannot be written to the store.
class UnsavedProgressNotice final : public Engine::RuntimeModule {
public:
    static constexpr const char* kText =
        "Progress not saved yet: the save file is in use or cannot be written";
    static constexpr double kRepeatSeconds = 3.0;

    void EndOfFrame() override;
    int shown() const { return timesShown; }

private:
    double nextShow = 0.0;
    int timesShown = 0;
};

}  // namespace Quorvane
