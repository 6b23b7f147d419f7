/*
 * Shows or skips a notice according to a stored acceptance flag, and opens policy links.
 */
#include "game/frontend/privacy.h"

#include "engine/core/RefField.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/ProgressKeys.h"

namespace Quorvane {

// A stored 1 takes the same path as a dismissal, swapping the panels straight away.
void privacy::Start() {
    if (Engine::Prefs::GetInt(ProgressKeys::IsChawal) == 1)
        showcani();
}

void privacy::toggleit() {
    togglekey = !togglekey;
}

// With the toggle off the panels still swap, but nothing is stored, so the notice is not skipped
// next time.
void privacy::showcani() {
    if (togglekey)
        Engine::Prefs::SetInt(ProgressKeys::IsChawal, 1);
    if (dani)
        dani->SetActive(true);
    if (cani)
        cani->SetActive(false);
}

void privacy::privacypolicy(std::string link) {
    Engine::UrlOpener::Open(link);
}

void privacy::Describe(Engine::TypeInfo<privacy>& t) {
    t.Field("togglekey", &privacy::togglekey)
        .Field("cani", &privacy::cani)
        .Field("dani", &privacy::dani)
        .Message("toggleit", &privacy::toggleit)
        .Message("showcani", &privacy::showcani)
        .Message("privacypolicy", &privacy::privacypolicy);
}

}  // namespace Quorvane
