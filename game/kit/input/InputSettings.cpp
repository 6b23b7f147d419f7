/*
 * Keeps a database of named actions and axes, answers whether they are active and runs the
 * handlers bound to them. A query finds its entry by name or takes a cached one, then tests its
 * keys, its axes or both according to the entry's type. Axis-driven actions go through a small
 * state machine that turns an analogue value into down, press and up by frame number. The three
 * Run functions walk the database once per input step and skip entries without handlers, so
 * binding decides what gets polled there.
 */
#include "game/kit/input/InputSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Json.h"

namespace Engine {

// Reads a key code from either a number or a name. Numbers are taken as they are, without checking
// that such a key exists.
bool FieldCodec<KeyCode>::Load(KeyCode& out, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        out = static_cast<KeyCode>(j.get<int>());
        return true;
    }
    if (j.is_string()) {
        out = KeyCodeFromName(j.get<std::string>());
        // KeyCode::None is also the result for an unknown name, so the text "None" has to be let
        // through separately. Any other text that yields None is reported as an error.
        if (out != KeyCode::None || j.get<std::string>() == "None")
            return true;
        ctx.Error(j, "not a key code");
        return false;
    }
    ctx.Error(j, "expected a key code name");
    return false;
}

}  // namespace Engine

namespace Gunline {

namespace {

// A plain pointer that this code doesn't delete; it may be the loaded asset, the empty fallback or
// an object given to Use.
InputSettings* current = nullptr;

// An unclamped axis passes both this test and the next, so it can report either direction.
bool IsPositive(EAxisStateClamp c) {
    return c == EAxisStateClamp::NotClamped || c == EAxisStateClamp::OnlyPositive;
}
bool IsNegative(EAxisStateClamp c) {
    return c == EAxisStateClamp::NotClamped || c == EAxisStateClamp::OnlyNegative;
}

// Picks the handler list for an event and points use at the matching flag, so that callers can
// change the two together. An unlisted event value falls back to Down.
ActionHandler& HandlerOf(ActionEvents& events, EActionEvent e, bool*& use) {
    switch (e) {
        case EActionEvent::Press:
            use = &events.usePress;
            return events.pressHandler;
        case EActionEvent::Up:
            use = &events.useUp;
            return events.upHandler;
        case EActionEvent::Down:
        default:
            use = &events.useDown;
            return events.downHandler;
    }
}

void Bind(ActionEvents& events, EActionEvent e, const ActionHandler& handler) {
    bool* use = nullptr;
    ActionHandler& list = HandlerOf(events, e, use);
    *use = true;
    // Binding a handler that already makes up the whole list changes nothing, so it won't run
    // twice.
    if (!(list == handler))
        list += handler;
}

void Unbind(ActionEvents& events, EActionEvent e, const ActionHandler& handler) {
    bool* use = nullptr;
    ActionHandler& list = HandlerOf(events, e, use);
    // Only a list that is exactly this handler lets go of it; a combined list stays as it is.
    if (list == handler) {
        // The flag follows the list, so once it is empty the Run functions stop testing this
        // event.
        list -= handler;
        *use = !list.empty();
    }
}

// Looks at the flag again just before invoking, because a handler run moments earlier may have
// unbound this list.
void RunIfUsed(ActionEvents& events, EActionEvent e) {
    bool* use = nullptr;
    const ActionHandler& list = HandlerOf(events, e, use);
    if (*use)
        list.Invoke();
}

// States 1 to 3 are the positive side's down, press and up, 4 to 6 the negative side's.
bool SideOf(ActionData& a, EAxisState s, ActionEvents*& events, EActionEvent& e) {
    const int v = static_cast<int>(s);
    if (v < 1 || v > 6)
        return false;
    // State 5 is above 3, so it belongs to the negative side, and (5 - 1) % 3 = 1 makes it Press.
    // Values outside 1 to 6 return earlier and leave both outputs unset.
    events = v <= 3 ? &a.axisPositiveEvents : &a.axisNegativeEvents;
    e = static_cast<EActionEvent>((v - 1) % 3);
    return true;
}

void NotFound(std::string_view what, std::string_view name, std::string_view end) {
    Engine::Log::Error(std::string(what) + std::string(name) + std::string(end));
}

}  // namespace

// ---- ActionAxis ----

float ActionAxis::ReadValue() {
    // The lookup result is cached together with the object it was made for. When Reset or Use
    // brings in other settings, the pointers differ and the axis is looked up again; the old
    // pointer would refer to the previous database.
    if (axisSource == EAxisSource::InputManager) {
        InputSettings* settings = &InputSettings::instance();
        if (resolvedFor != settings) {
            axis = InputSettings::FindAxis(axisName);
            resolvedFor = settings;
        }
        return axis ? InputSettings::GetAxisValue(*axis) : InputSettings::GetAxis(axisName);
    }
    const Engine::InputSystem* system = Engine::InputSystem::Current();
    // Same scheme for native axes, with the input system as the key. A negative index means the
    // name wasn't found, and the read then goes by name.
    if (resolvedFor != system) {
        nativeIndex = Engine::Input::FindAxis(axisName);
        resolvedFor = system;
    }
    return nativeIndex >= 0 ? Engine::Input::GetAxis(nativeIndex) : Engine::Input::GetAxis(axisName);
}

// Advances the state machine and returns the new state. With a threshold of 0.5 and values of 0.8,
// 0.8, 0.8, 0, 0 on frames 10 to 14, it gives Down, Press, Press, Up and NONE. Repeated calls
// within one frame give the same answer, so several queries can share an axis. It has to be polled
// on consecutive frames: if frame 11 is missed, frame 12 reports Down again.
EAxisState ActionAxis::getAxisState() {
    const float v = ReadValue();
    const int64_t frame = Engine::Time::frameCount;
    const int64_t prev = frame - 1;
    const bool positive = IsPositive(axisStateClamp);
    const bool negative = IsNegative(axisStateClamp);

    auto test = [&](EAxisState down, EAxisState press) {
        // The press began on the previous frame, so it is now held. touchDown is set only here,
        // which means a press lasting a single frame goes from Down to NONE without an Up.
        if (pressedFrame == prev) {
            touchDown = true;
            axisState = press;
        } else if (touchDown) {
            // Already held. A jump from 0.8 to -0.8 also lands here and gives NegativePress
            // directly, with no Up or Down in between.
            axisState = press;
        } else {
            // First frame of a press. Further calls on this frame come here again and still answer
            // Down.
            pressedFrame = frame;
            axisState = down;
        }
        return axisState;
    };
    // The comparison is strict, so a value equal to the threshold counts as released.
    if (positive && v > threshold)
        return test(EAxisState::PositiveDown, EAxisState::PositivePress);
    if (negative && v < -threshold)
        return test(EAxisState::NegativeDown, EAxisState::NegativePress);

    const bool wasPositive = axisState == EAxisState::PositiveDown || axisState == EAxisState::PositivePress;
    const bool wasNegative = axisState == EAxisState::NegativeDown || axisState == EAxisState::NegativePress;
    // The value has fallen back after a held press. Noting the frame lets the next one end the Up
    // state, and touchDown stays set so that later calls on this frame still return Up.
    if (touchDown && (wasPositive || wasNegative)) {
        releasedFrame = frame;
        if (wasPositive && positive) {
            axisState = EAxisState::PositiveUp;
        } else if (wasNegative && negative) {
            axisState = EAxisState::NegativeUp;
        }
        return axisState;
    }
    // One frame after the release, Up gives way to NONE and the axis is ready for a fresh Down.
    if (releasedFrame == prev) {
        touchDown = false;
        axisState = EAxisState::NONE;
    } else if (!touchDown) {
        axisState = EAxisState::NONE;
    }
    return axisState;
}

// Only the configuration is registered; the state, the frame numbers and the cached lookup build
// up while the game runs.
void ActionAxis::Describe(Engine::TypeInfo<ActionAxis>& t) {
    t.Field("axisName", &ActionAxis::axisName)
        .Field("axisSource", &ActionAxis::axisSource)
        .Field("threshold", &ActionAxis::threshold)
        .Field("axisStateClamp", &ActionAxis::axisStateClamp);
}

// The handler lists are left out, as they are bound from code at run time.
void ActionData::Describe(Engine::TypeInfo<ActionData>& t) {
    t.Field("name", &ActionData::name)
        .Field("type", &ActionData::type)
        .Field("keys", &ActionData::keys)
        .Field("actionAxes", &ActionData::actionAxes);
}

void CustomKeys::Describe(Engine::TypeInfo<CustomKeys>& t) {
    t.Field("negativeKey", &CustomKeys::negativeKey).Field("positiveKey", &CustomKeys::positiveKey);
}

void AxisData::Describe(Engine::TypeInfo<AxisData>& t) {
    t.Field("name", &AxisData::name)
        .Field("type", &AxisData::type)
        .Field("vessaAxes", &AxisData::vessaAxes)
        .Field("customKeys", &AxisData::customKeys)
        .Field("normalize", &AxisData::normalize);
}

void InputSettings::Describe(Engine::TypeInfo<InputSettings>& t) {
    t.Field("actionDatabase", &InputSettings::actionDatabase)
        .Field("axesDatabase", &InputSettings::axesDatabase);
}

// ---- the asset ----

InputSettings& InputSettings::instance() {
    // Loads the asset on first use and falls back to an empty database, where lookups by name find
    // nothing.
    if (!current) {
        current = Engine::Resources::Load<InputSettings>("InputSettings");
        // A missing asset is reported once by the loader; from then on the databases are empty.
        static InputSettings empty;
        if (!current)
            current = &empty;
    }
    return *current;
}

// Entries found earlier by FindAction or FindAxis still belong to the old database, so holders of
// such pointers need to look them up again.
void InputSettings::Reset() {
    current = nullptr;
}
// Makes the given object current without taking ownership, so it must stay alive while in use.
// Passing null has the same effect as Reset.
void InputSettings::Use(InputSettings* settings) {
    current = settings;
}

// The first entry with the name wins. Null is returned without logging, which leaves the message
// to the caller. The pointer refers to the entry itself and is valid only as long as that entry
// stays in place.
ActionData* InputSettings::FindAction(std::string_view name) {
    for (ActionData& a : instance().actionDatabase) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

AxisData* InputSettings::FindAxis(std::string_view name) {
    for (AxisData& a : instance().axesDatabase) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

// ---- binding ----

void InputSettings::BindAction(std::string_view m_Name, EActionEvent m_Event,
                               const ActionHandler& m_Handler) {
    ActionData* a = FindAction(m_Name);
    if (!a)
        return NotFound("Action ", m_Name, " Not Found.");
    // These lists are run by RunActions for keys and for axes in either direction; BindActionAxis
    // uses separate lists for each direction.
    Bind(a->actionEvents, m_Event, m_Handler);
}

void InputSettings::UnbindAction(std::string_view m_Name, EActionEvent m_Event,
                                 const ActionHandler& m_Handler) {
    ActionData* a = FindAction(m_Name);
    if (!a)
        return NotFound("Action ", m_Name, " Not Found.");
    Unbind(a->actionEvents, m_Event, m_Handler);
}

void InputSettings::BindActionAxis(std::string_view m_Name, EAxisState m_State,
                                   const ActionHandler& m_Handler) {
    ActionData* a = FindAction(m_Name);
    if (!a)
        return NotFound("Action ", m_Name, " Not Found.");
    ActionEvents* events = nullptr;
    EActionEvent e{};
    // A state without a side binds nothing and isn't logged.
    if (SideOf(*a, m_State, events, e))
        Bind(*events, e, m_Handler);
}

void InputSettings::UnbindActionAxis(std::string_view m_Name, EAxisState m_State,
                                     const ActionHandler& m_Handler) {
    ActionData* a = FindAction(m_Name);
    if (!a)
        return NotFound("Action ", m_Name, " Not Found.");
    ActionEvents* events = nullptr;
    EActionEvent e{};
    if (SideOf(*a, m_State, events, e))
        Unbind(*events, e, m_Handler);
}

void InputSettings::BindAxis(std::string_view m_Name, const AxisHandler& m_Handler) {
    AxisData* a = FindAxis(m_Name);
    if (!a)
        return NotFound("Axis ", m_Name, " Not Found.");
    // Setting this makes RunAxis read the axis and call the handler on each step.
    a->useIt = true;
    if (!(a->axisHandler == m_Handler))
        a->axisHandler += m_Handler;
}

void InputSettings::UnbindAxis(std::string_view m_Name, const AxisHandler& m_Handler) {
    AxisData* a = FindAxis(m_Name);
    if (!a)
        return NotFound("Axis ", m_Name, " Not Found.");
    // As with actions, only a list equal to this handler is released.
    if (a->axisHandler == m_Handler) {
        a->axisHandler -= m_Handler;
        a->useIt = !a->axisHandler.empty();
    }
}

// ---- queries ----

bool InputSettings::KeyTest(const ActionData& a, EActionEvent e) {
    // The type decides, not the contents: keys listed on a pure Axis action are ignored.
    if (a.type != EActionType::KeyCode && a.type != EActionType::Mixed)
        return false;
    for (Engine::KeyCode k : a.keys) {
        const bool hit = e == EActionEvent::Down    ? Engine::Input::GetKeyDown(k)
                         : e == EActionEvent::Press ? Engine::Input::GetKey(k)
                                                    : Engine::Input::GetKeyUp(k);
        if (hit)
            return true;
    }
    return false;
}

// True when any axis of the action is in the wanted phase, whichever way it is pushed. Up gives
// side 3, which matches state 3 on the positive side and state 6 on the negative one.
bool InputSettings::StateTest(ActionData& a, EActionEvent e) {
    if (a.type != EActionType::Axis && a.type != EActionType::Mixed)
        return false;
    const int side = static_cast<int>(e) + 1;  // Down 1, Press 2, Up 3 on the positive side.
    for (ActionAxis& axis : a.actionAxes) {
        const int s = static_cast<int>(axis.getAxisState());
        if (s == side || s == side + 3)
            return true;
    }
    return false;
}

bool InputSettings::GetAction(std::string_view m_Name, EActionEvent m_Event) {
    return GetAction(FindAction(m_Name), m_Name, m_Event);
}

bool InputSettings::GetAction(ActionData* action, std::string_view m_Name, EActionEvent m_Event) {
    // This logs on each call, so polling a missing action repeats the message on every step.
    if (!action) {
        NotFound("Action ", m_Name, " Not Found!");
        return false;
    }
    // A key hit settles the answer, and the axes aren't read in that case.
    return KeyTest(*action, m_Event) || StateTest(*action, m_Event);
}

bool InputSettings::GetActionAxis(std::string_view m_Name, EAxisState m_State) {
    ActionData* a = FindAction(m_Name);
    if (!a) {
        NotFound("ActionAxis ", m_Name, " Not Found!");
        return false;
    }
    if (a->type == EActionType::KeyCode)
        return false;
    // Unlike StateTest, this compares the exact state, so the direction matters: PositivePress
    // doesn't match NegativePress.
    for (ActionAxis& axis : a->actionAxes) {
        if (axis.getAxisState() == m_State)
            return true;
    }
    return false;
}

float InputSettings::GetAxis(std::string_view axisName) {
    AxisData* a = FindAxis(axisName);
    if (!a) {
        NotFound("Axis ", axisName, " Not Found.");
        return 0.f;
    }
    return GetAxisValue(*a);
}

// Adds up the native axes and key pairs that the type allows. An axis of type Mixed counts both,
// so a stick at 0.6 plus a held positive key makes 1.6, which normalize cuts to 1.
float InputSettings::GetAxisValue(AxisData& aData) {
    float sum = 0.f;
    if (aData.type == EAxisType::Vessa || aData.type == EAxisType::Mixed) {
        const Engine::InputSystem* system = Engine::InputSystem::Current();
        // vessaIndex runs parallel to vessaAxes. It is rebuilt when the input system changes or
        // the sizes differ, which also covers the first read and keeps the indexing below in
        // range.
        if (aData.resolvedFor != system || aData.vessaIndex.size() != aData.vessaAxes.size()) {
            aData.vessaIndex.clear();
            for (const std::string& n : aData.vessaAxes)
                aData.vessaIndex.push_back(Engine::Input::FindAxis(n));
            aData.resolvedFor = system;
        }
        for (size_t i = 0; i < aData.vessaAxes.size(); ++i) {
            const int index = aData.vessaIndex[i];
            // A name that wasn't resolved keeps its negative index and is read by name instead.
            sum += index >= 0 ? Engine::Input::GetAxis(index) : Engine::Input::GetAxis(aData.vessaAxes[i]);
        }
    }
    if (aData.type == EAxisType::Custom || aData.type == EAxisType::Mixed) {
        for (const CustomKeys& k : aData.customKeys) {
            // The negative key wins when both are held.
            if (Engine::Input::GetKey(k.negativeKey)) {
                sum -= 1.f;
            } else if (Engine::Input::GetKey(k.positiveKey)) {
                sum += 1.f;
            }
        }
    }
    return aData.normalize ? Engine::Mathf::Clamp(sum, -1.f, 1.f) : sum;
}

// ---- running the bound handlers ----

void InputSettings::RunActions() {
    for (ActionData& a : instance().actionDatabase) {
        for (EActionEvent e : {EActionEvent::Down, EActionEvent::Press, EActionEvent::Up}) {
            bool* use = nullptr;
            // Called just for the flag. Testing it first spares reading keys and axes for events
            // nobody has bound.
            HandlerOf(a.actionEvents, e, use);
            if (!*use)
                continue;
            if (KeyTest(a, e))
                RunIfUsed(a.actionEvents, e);
            // Keys and axes are tested apart, so a Mixed action held both ways runs its list twice.
            if (StateTest(a, e))
                RunIfUsed(a.actionEvents, e);
        }
    }
}

// Runs the handlers bound to one direction of an axis, which RunActions doesn't touch.
void InputSettings::RunActionAxis() {
    for (ActionData& a : instance().actionDatabase) {
        if (a.type == EActionType::KeyCode)
            continue;
        for (ActionAxis& axis : a.actionAxes) {
            ActionEvents* events = nullptr;
            EActionEvent e{};
            // An axis at rest has no side, so the search moves on to the next one.
            if (!SideOf(a, axis.getAxisState(), events, e))
                continue;
            bool* use = nullptr;
            const ActionHandler& list = HandlerOf(*events, e, use);
            if (!*use)
                continue;
            list.Invoke();
            // At most one list runs per action and step, so two sticks pushed together don't
            // trigger it twice. An axis whose state has no handler doesn't end the search.
            break;
        }
    }
}

// Bound axis handlers get the value on each step, including 0, so they also learn when the axis
// returns to rest.
void InputSettings::RunAxis() {
    for (AxisData& a : instance().axesDatabase) {
        if (a.useIt)
            a.axisHandler.Invoke(GetAxisValue(a));
    }
}

}  // namespace Gunline
