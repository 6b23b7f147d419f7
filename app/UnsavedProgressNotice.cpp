#include "app/UnsavedProgressNotice.h"

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/FloatingText.h"

namespace Quorvane {

void UnsavedProgressNotice::EndOfFrame() {
    if (!Engine::Prefs::IsWriteFailing() || Engine::Prefs::UnsavedCount() == 0) {
        nextShow = 0.0;
        return;
    }
    // Real time, so the notice keeps coming while a result panel has frozen the game.
    if (Engine::Time::unscaledTime < nextShow)
        return;
    Engine::FloatingText::Show(kText);
    ++timesShown;
    nextShow = Engine::Time::unscaledTime + kRepeatSeconds;
}

}  // namespace Quorvane
