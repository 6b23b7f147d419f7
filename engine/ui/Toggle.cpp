/*
 * Holds a switch's state and reports changes; the check mark follows when UpdateVisuals next runs.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/RefField.h"

namespace Engine {

void Toggle::Describe(TypeInfo<Toggle>& t) {
    t.Base<Selectable>()
        .Field("graphic", &Toggle::graphic)
        .Field("isOn", &Toggle::on)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Message("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool value) {
    if (value == on)
        return;
    // Stored before the call, so a listener setting the same value again returns early instead of
    // recursing.
    on = value;
    onValueChanged.Invoke(Value(on));
}

void Toggle::UpdateVisuals() {
    Selectable::UpdateVisuals();
    if (Graphic* g = graphic.Get(); g && g->enabled() != on)
        g->SetEnabled(on);
}

}  // namespace Engine
