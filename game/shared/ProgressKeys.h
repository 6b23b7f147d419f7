#pragma once

#include <string>

namespace Quorvane {

// The keys of the saved progress, exactly as stored; every reader and writer uses these.
struct ProgressKeys {
    static constexpr const char* FirstTime = "FirstTime";  ///< string; empty until the first run finished.
    static constexpr const char* Level = "level";          ///< int; highest unlocked level, 1-based.
    static constexpr const char* TotCoin = "TotCoin";      ///< int; coin balance.
    static constexpr const char* Gun = "Gun";              ///< int; selected gun 1..5.
    static constexpr const char* MusicOn = "MusicOn";      ///< string "true"/"false".
    static constexpr const char* SoundOn = "SoundOn";      ///< string "true"/"false".
    static constexpr const char* Sensitivity = "Sensitivity";   ///< float; look sensitivity.
    static constexpr const char* TakeHealth = "TakeHealth";     ///< int 0/1; health gain used this level.
    static constexpr const char* HeyzapFirst = "heyzapFirst";   ///< float; written once on the first run.
    static constexpr const char* Checker = "checker";           ///< int; 1 on every start.
    static constexpr const char* LoadingAd = "loadingad";       ///< int; 1 on every start.
    static constexpr const char* IsChawal = "ischawal";         ///< int 0/1; privacy notice accepted.
    static constexpr const char* RatingStars = "rating-stars";  ///< int; stars the player gave.

    static constexpr int LastLevel = 30;  ///< The campaign's last level; "level" unlocks no further.

    // "BGun1".."BGun5": whether gun `gun` is owned ("true" only).
    static std::string BGun(int gun) { return "BGun" + std::to_string(gun); }
};

}  // namespace Quorvane
