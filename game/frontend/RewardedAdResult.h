#pragma once

namespace Quorvane {

// Kept for the host's rewarded flows; nothing comes back from the host, so nothing in the game uses it.
enum class RewardedAdResult { Finished = 0, Failed = 1, Skipped = 2 };

}  // namespace Quorvane
