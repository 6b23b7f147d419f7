#pragma once

#include "engine/core/CallList.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// An on/off switch: a click or a submit flips it, `graphic` (the check mark) shows while it is on,
// and `onValueChanged` gets the new state (a bool) whenever it changes.
class Toggle final : public Selectable {
public:
    Ref<Graphic> graphic;  ///< Enabled exactly while on; optional.
    CallList onValueChanged;

    static void Describe(TypeInfo<Toggle>& t);

    bool isOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { on = value; }

    void OnPointerClick() override { SetIsOn(!on); }
    void OnSubmit() override { SetIsOn(!on); }
    void UpdateVisuals() override;

private:
    bool on = true;  ///< Written in files as "isOn".
};

}  // namespace Engine
