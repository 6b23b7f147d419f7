#include "game/frontend/wait.h"

#include "engine/platform/RuntimePermissions.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

void wait::Start() {
    // The answer is not used: a denied permission changes nothing in the game.
    Engine::RuntimePermissions().Request(
        {"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.READ_PHONE_STATE"});
    Engine::Prefs::SetInt(ProgressKeys::Checker, 1);
    Engine::Prefs::SetInt(ProgressKeys::LoadingAd, 1);
}

}  // namespace Quorvane
