/*
 * Runs the colour blink as a sequence begun in Start; without a text it ends at once.
 */
#include "game/frontend/blinkingtext.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Quorvane {

void blinkingtext::Start() {
    StartSequence("Blink", Blink());
}

Engine::Sequence blinkingtext::Blink() {
    Engine::Text* text = GetComponent<Engine::Text>();
    if (!text)
        co_return;
    // Tested once per cycle, so the text is white when the loop ends.
    while (!ali) {
        text->color = Engine::Color(0.f, 0.f, 0.f, 1.f);
        co_await Engine::WaitForSeconds(0.5f);
        text->color = Engine::Color(1.f, 1.f, 1.f, 1.f);
        co_await Engine::WaitForSeconds(0.5f);
    }
}

}  // namespace Quorvane
