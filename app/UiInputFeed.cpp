/*
 * Polls the mouse and a table of keys, and passes what it finds to the current event system as
 * pointer and navigation events. Only the button's last state is kept between calls; without an
 * event system nothing is read and that state stays as it was.
 */
#include "app/UiInputFeed.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace Quorvane {

using Engine::Input;
using Engine::KeyCode;
using Engine::UINavigation;

void UiInputFeed::PollInput() {
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events)
        return;
    // The input layer counts from the bottom left; the UI from the top left.
    const Engine::Vector2 mouse = Input::mousePosition();
    // On a screen 720 high, a mouse at y = 700 is 20 from the top.
    const Engine::Vector2 at(mouse.x, static_cast<float>(Engine::Screen::height()) - mouse.y);
    const bool down = Input::GetKey(KeyCode::Mouse0);
    // A change of the button sends Down or Up with the position; Move follows only while it is
    // held, so plain hovering sends nothing.
    if (down != wasDown) {
        events->FeedPointer({Engine::UIPointerEvent::kMousePointer,
                             down ? Engine::UIPointerPhase::Down : Engine::UIPointerPhase::Up, at});
    } else if (down) {
        events->FeedPointer({Engine::UIPointerEvent::kMousePointer, Engine::UIPointerPhase::Move, at});
    }
    wasDown = down;

    struct Binding {
        KeyCode key;
        UINavigation move;
    };
    static constexpr Binding kBindings[] = {{KeyCode::UpArrow, UINavigation::Up},
                                            {KeyCode::DownArrow, UINavigation::Down},
                                            {KeyCode::LeftArrow, UINavigation::Left},
                                            {KeyCode::RightArrow, UINavigation::Right},
                                            {KeyCode::Return, UINavigation::Submit},
                                            {KeyCode::JoystickButton0, UINavigation::Submit},
                                            {KeyCode::JoystickButton1, UINavigation::Cancel}};
    for (const Binding& b : kBindings) {
        // Keys that go down in the same frame are all sent, in table order.
        if (Input::GetKeyDown(b.key))
            events->FeedNavigation(b.move);
    }
}

}  // namespace Quorvane
