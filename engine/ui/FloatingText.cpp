/*
 * Passes the message to the current UI system, if there is one.
 */
#include "engine/ui/FloatingText.h"

#include "engine/ui/UISystem.h"

namespace Engine {

void FloatingText::Show(std::string_view text) {
    if (UISystem* ui = UISystem::Current())
        ui->ShowFloating(text);
}

}  // namespace Engine
