/*
 * Fills a dropdown from one of two fixed name tables, chosen by enumType, and writes the picked
 * entry back to the game settings. Start labels the control with the current setting and makes one
 * button per name. A click on a button comes back through OnButtonClick, which saves the choice,
 * updates the label and toggles the panel.
 */
#include "game/kit/input/DropdownElement.h"

#include <array>
#include <span>

#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/kit/input/GameSettings.h"

namespace Gunline {

namespace {

// Position is the stored value: a row's index is cast straight to the setting's enum, so both
// tables must keep the enum's order.
constexpr std::array<const char*, 3> kDamageIndicationNames = {"OnlyCharacters", "ForAll", "OFF"};
constexpr std::array<const char*, 5> kDifficultyNames = {"Easy", "Normal", "Hard", "Delta", "Extreme"};

}  // namespace

void DropdownElement::Start() {
    const bool difficulty = enumType == EEnumType::DifficultyLevel;
    std::span<const char* const> names = difficulty ? std::span<const char* const>(kDifficultyNames)
                                                    : std::span<const char* const>(kDamageIndicationNames);
    const int currentValue = difficulty ? static_cast<int>(GameSettings::DifficultyLevel())
                                        : static_cast<int>(GameSettings::DamageIndication());
    // Looked up before the buttons are made, so the search cannot land on a copy's label.
    m_Text = GetComponentInChildren<Engine::Text>();
    if (Engine::Text* label = m_Text.Get()) {
        // A setting outside the table gives a blank label instead of reading past its end.
        label->text = currentValue >= 0 && currentValue < static_cast<int>(names.size())
                          ? names[static_cast<size_t>(currentValue)]
                          : "";
    }
    if (!dropdownButton)
        return;
    // The buttons' callbacks hold this reference, not a bare pointer, so a click after this
    // element is destroyed does nothing.
    Engine::Ref<DropdownElement> self(this);
    for (size_t i = 0; i < names.size(); ++i) {
        Engine::GameObject* copy =
            Engine::Instantiate(dropdownButton.Get(), dropdownPanel ? dropdownPanel->transform() : nullptr);
        std::string name = names[i];
        if (Engine::Text* label = copy->GetComponentInChildren<Engine::Text>(true))
            label->text = name;
        if (auto* button = copy->GetComponent<Engine::Button>()) {
            // Index and name are captured by value because the callback runs long after the loop:
            // the third difficulty button passes 2 and "Hard".
            const int index = static_cast<int>(i);
            button->onClick.AddListener([self, index, name] {
                if (DropdownElement* d = self.Get())
                    d->OnButtonClick(index, name);
            });
        }
    }
}

// Must branch on enumType just as Start does, or the index would be read against the wrong table.
void DropdownElement::OnButtonClick(int eIndex, std::string eName) {
    if (enumType == EEnumType::DifficultyLevel) {
        GameSettings::SetDifficultyLevel(static_cast<EDifficultyLevel>(eIndex));
    } else {
        GameSettings::SetDamageIndication(static_cast<EDamageIndication>(eIndex));
    }
    if (Engine::Text* label = m_Text.Get())
        label->text = eName;
    SwitchActive();
}

// Flips the panel's own active flag, so one method serves for opening and closing.
void DropdownElement::SwitchActive() {
    if (Engine::GameObject* panel = dropdownPanel.Get())
        panel->SetActive(!panel->activeSelf());
}

void DropdownElement::Describe(Engine::TypeInfo<DropdownElement>& t) {
    t.Field("enumType", &DropdownElement::enumType)
        .Field("dropdownButton", &DropdownElement::dropdownButton)
        .Field("dropdownPanel", &DropdownElement::dropdownPanel)
        .Field("m_Text", &DropdownElement::m_Text)
        .Message("OnButtonClick", &DropdownElement::OnButtonClick)
        .Message("SwitchActive", &DropdownElement::SwitchActive);
}

}  // namespace Gunline
