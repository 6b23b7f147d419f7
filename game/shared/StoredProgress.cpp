/*
 * Clamps the numbers as they are read and writes nothing back, so an out-of-range value stays in
 * the store and is corrected again on the next read.
 */
#include "game/shared/StoredProgress.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

int StoredProgress::UnlockedLevel() {
    return std::clamp(Engine::Prefs::GetInt(ProgressKeys::Level), 1, kLevels + 1);
}

int StoredProgress::PlayableLevel() {
    // A cleared campaign reads 31 and plays 30.
    return Playable(UnlockedLevel());
}

int StoredProgress::Playable(int level) {
    return std::clamp(level, 1, kLevels);
}

int StoredProgress::Coins() {
    return std::max(Engine::Prefs::GetInt(ProgressKeys::TotCoin), 0);
}

int StoredProgress::Gun() {
    return std::clamp(Engine::Prefs::GetInt(ProgressKeys::Gun, 1), 1, kGuns);
}

}  // namespace Quorvane
