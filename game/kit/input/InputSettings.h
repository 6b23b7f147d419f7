#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "game/kit/input/ActionHandler.h"
#include "game/kit/input/AxisHandler.h"

namespace Engine {

// Key codes in the settings assets are written by name ("Mouse0", "Alpha1") or by number.
template <>
struct FieldCodec<KeyCode> : PlainCopy<KeyCode> {
    static bool Load(KeyCode& out, const Json& j, LoadContext& ctx);
};

}  // namespace Engine

namespace Gunline {

enum class EActionType : int32_t { KeyCode = 0, Axis = 1, Mixed = 2 };
enum class EActionEvent : int32_t { Down = 0, Press = 1, Up = 2 };
enum class EAxisSource : int32_t { InputManager = 0, NativeInput = 1 };
enum class EAxisStateClamp : int32_t { NotClamped = 0, OnlyPositive = 1, OnlyNegative = 2 };
enum class EAxisState : int32_t {
    NONE = 0,
    PositiveDown = 1,
    PositivePress = 2,
    PositiveUp = 3,
    NegativeDown = 4,
    NegativePress = 5,
    NegativeUp = 6
};
enum class EAxisType : int32_t { Vessa = 0, Custom = 1, Mixed = 2 };

struct AxisData;

// Which handlers are bound for the three events of an action (or of an axis side).
struct ActionEvents {
    bool useDown = false;
    bool usePress = false;
    bool useUp = false;
    ActionHandler downHandler;
    ActionHandler pressHandler;
    ActionHandler upHandler;

    static void Describe(Engine::TypeInfo<ActionEvents>&) {}
};

// An analog axis used as a button, with its own down / press / up memory.
struct ActionAxis {
    std::string axisName;
    EAxisSource axisSource = EAxisSource::InputManager;
    float threshold = 0.f;
    EAxisStateClamp axisStateClamp = EAxisStateClamp::NotClamped;
    EAxisState axisState = EAxisState::NONE;
    bool touchDown = false;
    int64_t pressedFrame = -1;
    int64_t releasedFrame = -1;

    // Computes this frame's state; asking again in the same frame gives the same answer.
    EAxisState getAxisState();

    static void Describe(Engine::TypeInfo<ActionAxis>& t);

private:
    float ReadValue();
    const void* resolvedFor = nullptr;  ///< The settings or input system the two below were found in.
    AxisData* axis = nullptr;
    int nativeIndex = -1;
};

struct ActionData {
    std::string name;
    EActionType type = EActionType::KeyCode;
    std::vector<Engine::KeyCode> keys;
    std::vector<ActionAxis> actionAxes;
    ActionEvents actionEvents;
    ActionEvents axisPositiveEvents;
    ActionEvents axisNegativeEvents;

    static void Describe(Engine::TypeInfo<ActionData>& t);
};

struct CustomKeys {
    Engine::KeyCode negativeKey = Engine::KeyCode::None;
    Engine::KeyCode positiveKey = Engine::KeyCode::None;

    static void Describe(Engine::TypeInfo<CustomKeys>& t);
};

struct AxisData {
    std::string name;
    EAxisType type = EAxisType::Vessa;
    std::vector<std::string> vessaAxes;
    std::vector<CustomKeys> customKeys;
    bool normalize = false;
    bool useIt = false;
    AxisHandler axisHandler;

    static void Describe(Engine::TypeInfo<AxisData>& t);

private:
    friend class InputSettings;
    const void* resolvedFor = nullptr;  ///< The input system the indices below were found in.
    std::vector<int> vessaIndex;
};

// The action and axis databases, read from resources/InputSettings.json on first use and kept for
// the run. Every lookup by name is a linear search, first match wins; per-frame callers resolve
// a name once with FindAction / FindAxis and use the overloads taking the record.
class InputSettings {
public:
    std::vector<ActionData> actionDatabase;
    std::vector<AxisData> axesDatabase;

    static InputSettings& instance();
    static std::vector<ActionData>& ActionDB() { return instance().actionDatabase; }
    static std::vector<AxisData>& AxesDB() { return instance().axesDatabase; }
    // Forgets the loaded asset (between tests); the next use loads it again.
    static void Reset();
    // Uses `settings` in place of the asset until Reset (tests build databases in code).
    static void Use(InputSettings* settings);

    static ActionData* FindAction(std::string_view name);
    static AxisData* FindAxis(std::string_view name);

    static void BindAction(std::string_view m_Name, EActionEvent m_Event, const ActionHandler& m_Handler);
    static void UnbindAction(std::string_view m_Name, EActionEvent m_Event, const ActionHandler& m_Handler);
    static void BindActionAxis(std::string_view m_Name, EAxisState m_State, const ActionHandler& m_Handler);
    static void UnbindActionAxis(std::string_view m_Name, EAxisState m_State, const ActionHandler& m_Handler);
    static void BindAxis(std::string_view m_Name, const AxisHandler& m_Handler);
    static void UnbindAxis(std::string_view m_Name, const AxisHandler& m_Handler);

    static bool GetAction(std::string_view m_Name, EActionEvent m_Event);
    // `action` as FindAction gave it; null logs the not-found line for `m_Name`.
    static bool GetAction(ActionData* action, std::string_view m_Name, EActionEvent m_Event);
    static bool GetActionAxis(std::string_view m_Name, EAxisState m_State);
    static float GetAxis(std::string_view axisName);
    static float GetAxisValue(AxisData& aData);

    static void RunActions();
    static void RunActionAxis();
    static void RunAxis();

    static void Describe(Engine::TypeInfo<InputSettings>& t);

private:
    static bool KeyTest(const ActionData& a, EActionEvent e);
    static bool StateTest(ActionData& a, EActionEvent e);
};

}  // namespace Gunline
