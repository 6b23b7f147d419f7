/*
 * Seeds the store with starting values, guarded by FirstTime: any non-empty text there, even
 * "false", means the work is done.
 */
#include "game/shared/FirstRun.h"

#include "engine/prefs/Prefs.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

bool FirstRun::Apply() {
    using Engine::Prefs;
    if (!Prefs::GetString(ProgressKeys::FirstTime).empty())
        return false;
    // A stored level other than 0 survives, while the guns, settings and coins below are
    // overwritten.
    if (Prefs::GetInt(ProgressKeys::Level) == 0)
        Prefs::SetInt(ProgressKeys::Level, 1);
    Prefs::SetString(ProgressKeys::BGun(1), "true");
    Prefs::SetString(ProgressKeys::BGun(2), "true");
    Prefs::SetString(ProgressKeys::BGun(3), "false");
    Prefs::SetString(ProgressKeys::BGun(4), "false");
    Prefs::SetString(ProgressKeys::BGun(5), "false");
    Prefs::SetString(ProgressKeys::MusicOn, "true");
    Prefs::SetString(ProgressKeys::SoundOn, "true");
    Prefs::SetFloat(ProgressKeys::HeyzapFirst, 1.f);
    // Must name an owned gun; 1 is one of the two granted above.
    Prefs::SetInt(ProgressKeys::Gun, 1);
    Prefs::SetFloat(ProgressKeys::Sensitivity, 2.f);
    Prefs::SetInt(ProgressKeys::TotCoin, 0);
    Prefs::SetString(ProgressKeys::FirstTime, "false");  // Last: a run cut short here starts over.
    return true;
}

}  // namespace Quorvane
