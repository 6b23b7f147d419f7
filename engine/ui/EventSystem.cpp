/*
 * Turns queued input into presses, clicks, hover and selection on widgets. Update drains the
 * pointer queue first, then navigation, and UISystem's raycast decides which widget a position
 * belongs to. Each held pointer occupies one Press slot from Down until Up or Cancel, and the
 * slot's target remembers where the press began. The widgets carry matching state (`pressCount`,
 * `hovered`, `selected`), so changes go through Release, SetHovered and SetSelected to keep both
 * sides in step.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void EventSystem::Describe(TypeInfo<EventSystem>& t) {
    t.Field("firstSelected", &EventSystem::firstSelected);
}

EventSystem::~EventSystem() {
    if (active == this)
        active = nullptr;
}

void EventSystem::OnEnable() {
    // The system enabled last becomes the current one.
    active = this;
}

void EventSystem::OnDisable() {
    // Gives back every held press and the hover, since this system's Update will not see those
    // pointers end and the widgets would stay marked.
    for (Press& p : presses)
        Release(p);
    SetHovered(nullptr);
    if (active == this)
        active = nullptr;
}

void EventSystem::FeedPointer(const UIPointerEvent& event) {
    if (pointerQueued == kQueueCapacity) {
        // One flag serves both queues, so at most one warning, of either kind, is logged between
        // two updates.
        if (!overflowReported)
            Log::Warning("EventSystem: more than 64 pointer events in one frame; the rest are dropped");
        overflowReported = true;
        return;
    }
    pointerQueue[static_cast<size_t>(pointerQueued++)] = event;
}

void EventSystem::FeedNavigation(UINavigation move) {
    if (navigationQueued == kNavigationCapacity) {
        if (!overflowReported)
            Log::Warning("EventSystem: more than 16 navigation inputs in one frame; the rest are dropped");
        overflowReported = true;
        return;
    }
    navigationQueue[static_cast<size_t>(navigationQueued++)] = move;
}

void EventSystem::Update() {
    // Handlers may feed more input; that waits for the next update.
    const int pointers = pointerQueued, moves = navigationQueued;
    pointerQueued = navigationQueued = 0;
    overflowReported = false;
    for (int i = 0; i < pointers; ++i)
        HandlePointer(pointerQueue[static_cast<size_t>(i)]);
    for (int i = 0; i < moves; ++i)
        HandleNavigation(navigationQueue[static_cast<size_t>(i)]);
}

bool EventSystem::IsPointerOverUI(Vector2 screen) const {
    const UISystem* ui = UISystem::Current();
    Selectable* owner = nullptr;
    // Uses only whether a graphic was hit: one that belongs to no widget still counts as UI.
    return ui && ui->Raycast(screen, owner);
}

EventSystem::Press* EventSystem::FindPress(int pointerId) {
    for (Press& p : presses) {
        if (p.active && p.pointerId == pointerId)
            return &p;
    }
    return nullptr;
}

void EventSystem::Release(Press& p) {
    if (!p.active)
        return;
    // The widget may have gone since the press began, so the Ref is checked first. It is a count
    // because several fingers can hold one widget.
    if (Selectable* s = p.target.Get(); s && s->pressCount > 0)
        --s->pressCount;
    p.target.Reset();
    p.active = false;
}

void EventSystem::SetHovered(Selectable* s) {
    Selectable* old = hovered.Get();
    if (old == s)
        return;
    if (old)
        old->hovered = false;
    hovered = s;
    if (s)
        s->hovered = true;
}

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = selected.Get();
    if (old == s)
        return;
    if (old)
        old->selected = false;
    selected = s;
    if (s)
        s->selected = true;
}

void EventSystem::HandlePointer(const UIPointerEvent& e) {
    const UISystem* ui = UISystem::Current();
    Selectable* hit = nullptr;
    if (ui)
        ui->Raycast(e.position, hit);
    // Only the mouse hovers; a finger's events leave the hover alone.
    if (e.pointerId == UIPointerEvent::kMousePointer && e.phase != UIPointerPhase::Cancel)
        SetHovered(hit);

    switch (e.phase) {
        case UIPointerPhase::Down: {
            Press* p = FindPress(e.pointerId);
            if (p) {
                Release(*p);  // its release was lost; the new press starts afresh
            } else {
                // With all 11 slots taken the press is ignored, before it can touch the selection.
                for (Press& free : presses) {
                    if (!free.active) {
                        p = &free;
                        break;
                    }
                }
                if (!p)
                    return;
            }
            if (!hit || !hit->IsInteractable()) {
                // Pressing outside every widget clears the selection, while pressing a widget that
                // is not interactable keeps it. Neither takes a slot, so the matching Up does
                // nothing.
                if (!hit)
                    SetSelected(nullptr);
                return;
            }
            p->pointerId = e.pointerId;
            p->target = hit;
            p->active = true;
            // The slot, count and selection are all set before the handler runs, so it sees the
            // finished state.
            ++hit->pressCount;
            SetSelected(hit);
            hit->OnPointerDown(e.position);
            break;
        }
        case UIPointerPhase::Move: {
            Press* p = FindPress(e.pointerId);
            if (p && Usable(p->target.Get()))
                p->target->OnPointerDrag(e.position);
            break;
        }
        case UIPointerPhase::Up: {
            Press* p = FindPress(e.pointerId);
            if (!p)
                return;
            Selectable* target = p->target.Get();
            // Released before the click, so the handler finds the press already over. The target
            // is read first because Release resets the Ref.
            Release(*p);
            if (target && target == hit && target->IsInteractable())
                target->OnPointerClick();
            break;
        }
        case UIPointerPhase::Cancel: {
            if (Press* p = FindPress(e.pointerId))
                Release(*p);
            if (e.pointerId == UIPointerEvent::kMousePointer)
                SetHovered(nullptr);
            break;
        }
    }
}

bool EventSystem::Usable(const Selectable* s) const {
    const UISystem* ui = UISystem::Current();
    // A widget missing from the latest layout has an out-of-date position, so it cannot be dragged
    // or navigated to.
    return s && s->IsInteractable() && ui && s->laidOutFrame == ui->layoutFrame();
}

bool EventSystem::Reachable(const Selectable* s) const {
    if (!Usable(s))
        return false;
    // Covered at its centre by another graphic (a dialog's shade): a press could not reach it either.
    Selectable* hit = nullptr;
    // Usable has already shown that a UI system exists. A centre where nothing catches presses
    // also counts as reachable.
    return !UISystem::Current()->Raycast(s->screenCenter, hit) || hit == s;
}

Selectable* EventSystem::FirstSelectable() const {
    if (GameObject* go = firstSelected.Get()) {
        // An unreachable `firstSelected` is passed over for the first reachable widget in the UI
        // system's list.
        if (auto* s = go->GetComponent<Selectable>(); Reachable(s))
            return s;
    }
    if (const UISystem* ui = UISystem::Current()) {
        for (const Ref<Selectable>& s : ui->selectables()) {
            if (Reachable(s.Get()))
                return s.Get();
        }
    }
    return nullptr;
}

Selectable* EventSystem::Neighbour(const Selectable& from, UINavigation move) const {
    const UISystem* ui = UISystem::Current();
    if (!ui)
        return nullptr;
    // Screen y grows downwards, so Up is negative.
    const Vector2 dir = move == UINavigation::Up     ? Vector2(0.f, -1.f)
                        : move == UINavigation::Down ? Vector2(0.f, 1.f)
                        : move == UINavigation::Left ? Vector2(-1.f, 0.f)
                                                     : Vector2(1.f, 0.f);
    Selectable* best = nullptr;
    float bestScore = 0.f;
    for (const Ref<Selectable>& ref : ui->selectables()) {
        Selectable* s = ref.Get();
        if (s == &from || !Reachable(s))
            continue;
        const Vector2 d = s->screenCenter - from.screenCenter;
        const float along = glm::dot(d, dir);
        // Skips widgets beside or behind, and also rules out d = 0, which would divide by zero
        // below.
        if (along <= 0.f)
            continue;
        // Favours widgets straight ahead and near: the cosine over the distance.
        const float score = along / glm::dot(d, d);
        // Moving right, a widget at offset (100, 0) scores 100 / 10000 = 0.01 and one at (100,
        // 100) scores 100 / 20000 = 0.005, so the first wins. On a tie the earlier one stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void EventSystem::HandleNavigation(UINavigation move) {
    Selectable* current = selected.Get();
    // Without a reachable selection, any input, even Submit, only picks a widget; acting on it
    // takes another input.
    if (!Reachable(current)) {
        SetSelected(FirstSelectable());
        return;
    }
    switch (move) {
        case UINavigation::Submit:
            current->OnSubmit();
            break;
        case UINavigation::Cancel:
            break;
        default:
            // A widget that returns true has used the move itself, so the selection stays.
            if (current->OnMove(move))
                break;
            if (Selectable* next = Neighbour(*current, move))
                SetSelected(next);
            break;
    }
}

}  // namespace Engine
