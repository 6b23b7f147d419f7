#pragma once

namespace Quorvane {

// The saved progress as the game reads it: every value checked against the game's own ranges, so a
// damaged or edited store never becomes a level that does not exist, a stalled spawner or a
// negative balance. Reads that fall outside are clamped into range.
class StoredProgress {
public:
    static constexpr int kLevels = 30;
    static constexpr int kGuns = 5;

    // Highest unlocked level: 1..31, where 31 means the last level is cleared.
    static int UnlockedLevel();
    // The unlocked level as one that can be played: 1..30.
    static int PlayableLevel();
    // A level number from anywhere (the menu, the command line) as one that can be played: 1..30.
    static int Playable(int level);
    // The coin balance: never below 0.
    static int Coins();
    // The selected gun: 1..5.
    static int Gun();
};

}  // namespace Quorvane
