#pragma once

#include <vector>

#include "engine/core/RefField.h"

namespace Quorvane {

// Lets a button open and close panels from data: "Switch" shows `show` and hides `hide`. With
// `switchOnEnable` a panel does it itself whenever it is shown, however it was shown.
class PanelSwitch : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> show;
    std::vector<Engine::Ref<Engine::GameObject>> hide;
    bool switchOnEnable = false;

    void OnEnable() override {
        if (switchOnEnable)
            Switch();
    }

    void Switch() {
        for (const auto& o : hide) {
            if (o)
                o->SetActive(false);
        }
        for (const auto& o : show) {
            if (o)
                o->SetActive(true);
        }
    }

    static void Describe(Engine::TypeInfo<PanelSwitch>& t) {
        t.Field("show", &PanelSwitch::show)
            .Field("hide", &PanelSwitch::hide)
            .Field("switchOnEnable", &PanelSwitch::switchOnEnable)
            .Message("Switch", &PanelSwitch::Switch);
    }
};

}  // namespace Quorvane
