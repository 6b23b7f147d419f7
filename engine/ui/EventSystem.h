#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvents.h"

namespace Engine {

// Routes pointer presses and keyboard/gamepad navigation to the UI's widgets, at its Update, against
// the layout the player last saw. A press goes to the topmost graphic that catches presses; when that
// graphic belongs to an interactable widget the widget is pressed, and releasing over the same widget
// clicks it once. Navigation moves the selection between widgets by their screen positions, skipping
// those covered by another graphic (the buttons behind a dialog); the first move selects
// `firstSelected` (or the first widget laid out), submit clicks the selection.
// Input arrives through FeedPointer / FeedNavigation (the input layer, or a test).
class EventSystem final : public Behaviour {
public:
    static constexpr int kMaxTouches = 10;     ///< Fingers tracked at once besides the mouse.
    static constexpr int kQueueCapacity = 64;  ///< Pointer events kept between two updates.
    static constexpr int kNavigationCapacity = 16;

    Ref<GameObject> firstSelected;  ///< Selected by the first navigation input; optional.

    static void Describe(TypeInfo<EventSystem>& t);
    // The enabled event system, or null.
    static EventSystem* current() { return active; }

    // Queued until the next Update; beyond the capacity new events are dropped with a warning.
    void FeedPointer(const UIPointerEvent& event);
    void FeedNavigation(UINavigation move);

    Selectable* currentSelected() const { return selected.Get(); }
    void SetSelected(Selectable* s);
    // True when a press at `screen` would land on the UI, so game input can leave it alone.
    bool IsPointerOverUI(Vector2 screen) const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    ~EventSystem() override;

private:
    struct Press {
        int pointerId = 0;
        Ref<Selectable> target;
        bool active = false;
    };

    void HandlePointer(const UIPointerEvent& e);
    void HandleNavigation(UINavigation move);
    Press* FindPress(int pointerId);
    void Release(Press& p);
    void SetHovered(Selectable* s);
    bool Usable(const Selectable* s) const;
    // Usable and not covered at its centre by another graphic: navigation moves only between these.
    bool Reachable(const Selectable* s) const;
    Selectable* FirstSelectable() const;
    Selectable* Neighbour(const Selectable& from, UINavigation move) const;

    std::array<UIPointerEvent, kQueueCapacity> pointerQueue;
    int pointerQueued = 0;
    std::array<UINavigation, kNavigationCapacity> navigationQueue;
    int navigationQueued = 0;
    bool overflowReported = false;
    std::array<Press, kMaxTouches + 1> presses;
    Ref<Selectable> hovered;
    Ref<Selectable> selected;

    static inline EventSystem* active = nullptr;
};

}  // namespace Engine
