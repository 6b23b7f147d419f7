/*
 * Binds both effect pointers to the real HUD and camera at start-up; a redirected pointer stays
 * redirected until Reset restores it.
 */
#include "game/kit/player/PlayerScreenEffects.h"

#include "game/kit/player/HudElements.h"
#include "game/kit/player/PlayerCamera.h"

namespace Gunline {

void (*PlayerScreenEffects::showPainScreen)() = &HudElements::ShowPainScreen;
void (*PlayerScreenEffects::shake)(float, float) = &PlayerCamera::Shake;

void PlayerScreenEffects::Reset() {
    showPainScreen = &HudElements::ShowPainScreen;
    shake = &PlayerCamera::Shake;
}

}  // namespace Gunline
