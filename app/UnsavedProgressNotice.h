#pragma once

#include "engine/core/RuntimeModule.h"

namespace Quorvane {

// Tells the player on screen, every few seconds, while their progress cannot be written to the store.
class UnsavedProgressNotice final : public Engine::RuntimeModule {
public:
    // Short enough to fit a phone's screen in the floating text's size; the log says why.
    static constexpr const char* kText = "Progress not saved yet";
    static constexpr double kRepeatSeconds = 3.0;

    void EndOfFrame() override;
    int shown() const { return timesShown; }

private:
    double nextShow = 0.0;
    int timesShown = 0;
};

}  // namespace Quorvane
