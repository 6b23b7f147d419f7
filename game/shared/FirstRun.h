#pragma once

namespace Quorvane {

// Gives a fresh install its starting progress; does nothing once "FirstTime" holds a value.
// The menu runs it on its first frame, and a level started directly runs it too.
class FirstRun {
public:
    // True when the block ran (the store was fresh).
    static bool Apply();
};

}  // namespace Quorvane
