/*
 * Turns a JSON description of keys, axes, gamepad limits and on-screen controls into an
 * InputMapping. JsonDocument parses the text, then MappingReader checks and copies it section by
 * section, stopping at the first fault. Parse and LoadFile read into a scratch mapping and replace
 * the object only on success, so a bad file leaves it as it was. LoadOrDefaults adds the fallback
 * to the built-in mapping, which passes through the same reader.
 */
#include "engine/input/InputMapping.h"

#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/JsonDocument.h"

namespace Engine {

namespace {

// The included file is pasted in as the initializer, so it must contain string literals rather
// than bare JSON.
constexpr const char* kDefaultText =
#include "DefaultTouchControls.inc"
    ;

// Reads one mapping document; the first fault wins and names its place in the file.
class MappingReader {
public:
    // Only a reference is kept: the document must outlive the reader, which needs it to describe
    // where a fault lies.
    explicit MappingReader(const JsonDocument& d) : doc(d) {}

    // Fills `out` as it goes, so after a failure it may hold part of the mapping; callers pass a
    // fresh one and drop it on false. A section that is absent leaves that part at its defaults.
    bool Read(InputMapping& out) {
        const Json& root = doc.root();
        if (!Expect(root.is_object(), root, "expected {\"keys\", \"axes\", \"gamepad\", \"touch\"}"))
            return false;
        if (!OnlyKeys(root, {"keys", "axes", "gamepad", "touch"}))
            return false;
        // Touch has to come before keys, because a source such as "touch.Jump" is looked up among
        // the buttons read here. In the other order each such binding would fail as unknown.
        if (root.contains("touch") && !ReadTouch(root["touch"], out.touch))
            return false;
        if (root.contains("gamepad") && !ReadGamepad(root["gamepad"], out))
            return false;
        if (root.contains("keys")) {
            const Json& keys = root["keys"];
            if (!Expect(keys.is_array(), keys, "expected an array of {\"key\", \"from\"}"))
                return false;
            for (const Json& k : keys) {
                KeyBinding b;
                if (!ReadKeyBinding(k, out.touch, b))
                    return false;
                // Two entries may name the same key; both are kept.
                out.keys.push_back(std::move(b));
            }
        }
        if (root.contains("axes")) {
            const Json& axes = root["axes"];
            if (!Expect(axes.is_array(), axes, "expected an array of axes"))
                return false;
            for (const Json& a : axes) {
                AxisBinding b;
                if (!ReadAxis(a, b))
                    return false;
                // FindAxis returns the first match, so a second axis of the same name could not be
                // reached by name. The check runs before the push, or the axis would find itself.
                // ReadAxis has already required "name", so looking it up for the error position is
                // fine.
                if (!Expect(out.FindAxis(b.name) < 0, a["name"], "a second axis is named \"" + b.name + "\""))
                    return false;
                out.axes.push_back(std::move(b));
            }
        }
        return true;
    }

    std::string error;

private:
    // Returns false in every case, so callers can report and leave in one statement. An error
    // already recorded is kept.
    bool Fail(const Json& at, std::string_view what) {
        if (error.empty())
            error = doc.Describe(at, what);
        return false;
    }
    // The message is put together even when the check passes. `what` may view a temporary string,
    // which lasts until the call ends, so it must not be stored.
    bool Expect(bool ok, const Json& at, std::string_view what) { return ok || Fail(at, what); }

    // Rejects names outside the list, so a misspelt optional setting is reported instead of
    // silently keeping its default.
    bool OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (std::string_view a : allowed)
                known = known || it.key() == a;
            if (!known)
                return Fail(it.value(), "unknown key \"" + it.key() + "\"");
        }
        return true;
    }

    // An absent key counts as success and leaves `out` alone, so the defaults come from the
    // mapping's own fields. Both limits are inclusive.
    bool Number(const Json& object, const char* key, float& out, float min, float max) {
        if (!object.contains(key))
            return true;
        const Json& v = object[key];
        if (!Expect(v.is_number(), v, std::string("\"") + key + "\" expects a number"))
            return false;
        // Compared as float, like the limits. A dead zone written as 0.95 becomes exactly 0.95f
        // and passes; as a double it would be slightly above the limit and fail.
        const float f = v.get<float>();
        // Written as a negated range test so that NaN fails as well; `f < min || f > max` would
        // let it through.
        if (!(f >= min && f <= max)) {
            return Fail(v, std::string("\"") + key + "\" must be within " + std::to_string(min) + " and " +
                               std::to_string(max));
        }
        out = f;
        return true;
    }

    bool Bool(const Json& object, const char* key, bool& out) {
        if (!object.contains(key))
            return true;
        const Json& v = object[key];
        if (!Expect(v.is_boolean(), v, std::string("\"") + key + "\" expects true or false"))
            return false;
        out = v.get<bool>();
        return true;
    }

    // `required` matters only when the key is absent. A string that is present must be non-empty
    // even when optional, so "label": "" is an error while leaving the label out is not.
    bool String(const Json& object, const char* key, std::string& out, bool required) {
        if (!object.contains(key))
            return !required || Fail(object, std::string("missing \"") + key + "\"");
        const Json& v = object[key];
        if (!Expect(v.is_string() && !v.get<std::string>().empty(), v,
                    std::string("\"") + key + "\" expects a non-empty string"))
            return false;
        out = v.get<std::string>();
        return true;
    }

    bool Point(const Json& object, const char* key, Vector2& out) {
        if (!object.contains(key))
            return true;
        const Json& v = object[key];
        // The type and size are tested before the elements are touched, as v[0] and v[1] exist
        // only in an array of two. The values themselves have no range limit.
        if (!Expect(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(), v,
                    std::string("\"") + key + "\" expects [x, y]"))
            return false;
        out = Vector2(v[0].get<float>(), v[1].get<float>());
        return true;
    }

    bool Key(const Json& v, KeyCode& out) {
        if (!Expect(v.is_string(), v, "expected a key code name such as \"Space\""))
            return false;
        out = KeyCodeFromName(v.get<std::string>());
        // None doubles as the lookup's failure value, so it cannot be bound by name.
        return Expect(out != KeyCode::None, v, "no key code is named \"" + v.get<std::string>() + "\"");
    }

    bool KeyList(const Json& object, const char* key, std::vector<KeyCode>& out) {
        if (!object.contains(key))
            return true;
        const Json& list = object[key];
        if (!Expect(list.is_array(), list, std::string("\"") + key + "\" expects an array of key codes"))
            return false;
        for (const Json& v : list) {
            KeyCode k;
            if (!Key(v, k))
                return false;
            // Appends in file order and keeps duplicates.
            out.push_back(k);
        }
        return true;
    }

    bool Source(const Json& v, const TouchLayoutSettings& touch, DigitalSource& out) {
        if (!Expect(v.is_string(), v, "expected a control such as \"gamepad.A\""))
            return false;
        const std::string name = v.get<std::string>();
        // Splits at the first dot: "gamepad.A" gives device "gamepad" and control "A". Without a
        // dot the device stays empty, matches none of the branches and ends in the error that
        // lists the accepted forms.
        const size_t dot = name.find('.');
        const std::string device = dot == std::string::npos ? std::string() : name.substr(0, dot);
        const std::string control = dot == std::string::npos ? name : name.substr(dot + 1);
        if (device == "key") {
            KeyCode k = KeyCodeFromName(control);
            if (k == KeyCode::None)
                return Fail(v, "no key code is named \"" + control + "\"");
            out = {DigitalSource::Device::Key, static_cast<uint8_t>(k)};
            return true;
        }
        if (device == "gamepad") {
            GamepadButton b = GamepadButtonFromName(control);
            // Count is the lookup's answer for an unknown button name.
            if (b == GamepadButton::Count)
                return Fail(v, "no gamepad button is named \"" + control + "\"");
            out = {DigitalSource::Device::Gamepad, static_cast<uint8_t>(b)};
            return true;
        }
        if (device == "touch") {
            for (size_t i = 0; i < touch.buttons.size(); ++i) {
                if (touch.buttons[i].name == control) {
                    // The binding stores the button's position in the list instead of its name.
                    // Reordering or removing entries of touch.buttons afterwards would make it
                    // point at another button.
                    out = {DigitalSource::Device::Touch, static_cast<uint8_t>(i)};
                    return true;
                }
            }
            return Fail(v, "no on-screen button is named \"" + control + "\"");
        }
        return Fail(v,
                    "\"" + name + "\" is not \"key.<KeyCode>\", \"gamepad.<Button>\" or \"touch.<button>\"");
    }

    bool ReadKeyBinding(const Json& k, const TouchLayoutSettings& touch, KeyBinding& out) {
        if (!Expect(k.is_object(), k, "expected {\"key\", \"from\"}"))
            return false;
        if (!OnlyKeys(k, {"key", "from"}))
            return false;
        // Tested first because the lookup on a const object needs the key to exist.
        if (!k.contains("key"))
            return Fail(k, "missing \"key\"");
        if (!Key(k["key"], out.key))
            return false;
        // A missing "from" and one of the wrong type share this error. An empty array is accepted
        // and gives a key with no sources.
        if (!k.contains("from") || !k["from"].is_array())
            return Fail(k, "\"from\" expects an array of controls");
        for (const Json& v : k["from"]) {
            DigitalSource s;
            if (!Source(v, touch, s))
                return false;
            out.from.push_back(s);
        }
        return true;
    }

    // Only "name" is required; the other settings keep the AxisBinding defaults when left out.
    bool ReadAxis(const Json& a, AxisBinding& out) {
        if (!Expect(a.is_object(), a, "expected an axis {\"name\", ...}"))
            return false;
        if (!OnlyKeys(a,
                      {"name", "negative", "positive", "analog", "sensitivity", "gravity", "snap", "clamp"}))
            return false;
        if (!String(a, "name", out.name, true))
            return false;
        if (!KeyList(a, "negative", out.negative) || !KeyList(a, "positive", out.positive))
            return false;
        // Neither rate may be negative, though 0 is allowed.
        if (!Number(a, "sensitivity", out.sensitivity, 0.f, 1e6f) ||
            !Number(a, "gravity", out.gravity, 0.f, 1e6f))
            return false;
        if (!Bool(a, "snap", out.snap) || !Bool(a, "clamp", out.clamp))
            return false;
        if (!a.contains("analog"))
            return true;
        const Json& list = a["analog"];
        if (!Expect(list.is_array(), list, "\"analog\" expects an array of {\"from\", \"scale\"}"))
            return false;
        for (const Json& s : list) {
            if (!Expect(s.is_object(), s, "expected {\"from\", \"scale\"}") ||
                !OnlyKeys(s, {"from", "scale"}))
                return false;
            AnalogBinding b;
            std::string from;
            if (!String(s, "from", from, true))
                return false;
            b.from = AnalogSourceFromName(from);
            // Count means the name was not recognised. The error points at the "from" value, which
            // String has just shown to exist.
            if (b.from == AnalogSource::Count)
                return Fail(s["from"], "no analog control is named \"" + from + "\"");
            // The range includes negative numbers, so a scale of -1 can flip the direction of a
            // control.
            if (!Number(s, "scale", b.scale, -1e6f, 1e6f))
                return false;
            out.analog.push_back(b);
        }
        return true;
    }

    bool ReadGamepad(const Json& g, InputMapping& out) {
        if (!Expect(g.is_object(), g, "expected {\"deadZone\", \"triggerThreshold\"}"))
            return false;
        // The chain stops at the first failure, so an unknown key is reported before any value is
        // read.
        return OnlyKeys(g, {"deadZone", "triggerThreshold"}) &&
               Number(g, "deadZone", out.deadZone, 0.f, 0.95f) &&
               Number(g, "triggerThreshold", out.triggerThreshold, 0.f, 1.f);
    }

    bool ReadTouch(const Json& t, TouchLayoutSettings& out) {
        if (!Expect(t.is_object(), t, "expected the on-screen controls' layout"))
            return false;
        if (!OnlyKeys(t, {"minSizeMm", "alpha", "pressedAlpha", "lookPadAlpha", "stick", "buttons"}))
            return false;
        if (!Number(t, "minSizeMm", out.minSizeMm, 0.1f, 1000.f) ||
            !Number(t, "alpha", out.alpha, 0.f, 1.f) ||
            !Number(t, "pressedAlpha", out.pressedAlpha, 0.f, 1.f) ||
            !Number(t, "lookPadAlpha", out.lookPadAlpha, 0.f, 1.f))
            return false;
        // Without a "stick" section the stick keeps its default size and resting place. Within
        // one, each of the three settings may be left out as well.
        if (t.contains("stick")) {
            const Json& s = t["stick"];
            if (!Expect(s.is_object(), s, "expected {\"radiusMm\", \"restAnchor\", \"restOffsetMm\"}") ||
                !OnlyKeys(s, {"radiusMm", "restAnchor", "restOffsetMm"}) ||
                !Number(s, "radiusMm", out.stickRadiusMm, 0.1f, 1000.f) ||
                !Point(s, "restAnchor", out.stickRestAnchor) ||
                !Point(s, "restOffsetMm", out.stickRestOffsetMm))
                return false;
        }
        if (!t.contains("buttons"))
            return true;
        const Json& list = t["buttons"];
        if (!Expect(list.is_array(), list, "\"buttons\" expects an array of buttons"))
            return false;
        // Checked before any button is read, so an oversized list fails as a whole. It also bounds
        // the button index that Source narrows to a byte.
        if (!Expect(list.size() <= InputMapping::kMaxTouchButtons, list,
                    "at most " + std::to_string(InputMapping::kMaxTouchButtons) + " on-screen buttons"))
            return false;
        for (const Json& b : list) {
            TouchButtonLayout button;
            // The order of this chain matters: the object check comes before the lookups, and the
            // required "name" is read before the duplicate check below uses it. Label, anchor,
            // offset, size and onDemand are optional.
            if (!Expect(
                    b.is_object(), b,
                    "expected {\"name\", \"label\", \"anchor\", \"offsetMm\", \"sizeMm\", \"onDemand\"}") ||
                !OnlyKeys(b, {"name", "label", "anchor", "offsetMm", "sizeMm", "onDemand"}) ||
                !String(b, "name", button.name, true) || !String(b, "label", button.label, false) ||
                !Point(b, "anchor", button.anchor) || !Point(b, "offsetMm", button.offsetMm) ||
                !Number(b, "sizeMm", button.sizeMm, 0.1f, 1000.f) || !Bool(b, "onDemand", button.onDemand))
                return false;
            // Source and FindTouchButton both take the first match, so a second button of the same
            // name could not be bound or found.
            for (const TouchButtonLayout& other : out.buttons) {
                if (other.name == button.name)
                    return Fail(b["name"], "a second button is named \"" + button.name + "\"");
            }
            out.buttons.push_back(std::move(button));
        }
        return true;
    }

    const JsonDocument& doc;
};

}  // namespace

// `path` names the text for the document and its messages; no file is opened here.
bool InputMapping::Parse(std::string text, const std::string& path, std::string& error) {
    JsonDocument doc;
    if (!doc.Parse(std::move(text), path, error))
        return false;
    // A separate mapping collects the result, so neither a syntax error nor a rejected value
    // disturbs the current one. It also means old bindings are replaced, not added to.
    InputMapping parsed;
    MappingReader reader(doc);
    if (!reader.Read(parsed)) {
        error = reader.error;
        return false;
    }
    *this = std::move(parsed);
    return true;
}

// Works like Parse, except that the document reads the text from `file`.
bool InputMapping::LoadFile(const std::string& file, std::string& error) {
    JsonDocument doc;
    if (!doc.LoadFile(file, error))
        return false;
    InputMapping parsed;
    MappingReader reader(doc);
    if (!reader.Read(parsed)) {
        error = reader.error;
        return false;
    }
    *this = std::move(parsed);
    return true;
}

const InputMapping& InputMapping::Defaults() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. C++ runs this initializer once even if several threads arrive together.
    static const InputMapping defaults = [] {
        InputMapping m;
        std::string error;
        // If the built-in text were rejected, the error is logged and `m` keeps its member
        // defaults, since Parse changes nothing on failure.
        if (!m.Parse(kDefaultText, "built-in TouchControls.json", error))
            Log::Error(error);
        return m;
    }();
    return defaults;
}

// The caller gets its own copy and can change it without touching the shared defaults. A file that
// cannot be found is a warning and one that cannot be read or is invalid an error, but both give
// the complete built-in mapping; the two are not merged.
InputMapping InputMapping::LoadOrDefaults(const std::string& assetPath) {
    const std::string file = AssetPaths::Resolve(assetPath);
    if (file.empty()) {
        Log::Warning(assetPath +
                     ":1:1: cannot be found under the asset folders; using the built-in controls");
        return Defaults();
    }
    InputMapping m;
    std::string error;
    if (!m.LoadFile(file, error)) {
        Log::Error(error + "; using the built-in controls");
        return Defaults();
    }
    return m;
}

// The index is the axis's position in the file, so it holds only for this mapping and must be
// looked up again after another is loaded. Read also calls this on a half-filled mapping to spot
// duplicates.
int InputMapping::FindAxis(std::string_view name) const {
    for (size_t i = 0; i < axes.size(); ++i) {
        if (axes[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Gives the same index that Source stores in a touch binding, so the two can be compared directly.
int InputMapping::FindTouchButton(std::string_view name) const {
    for (size_t i = 0; i < touch.buttons.size(); ++i) {
        if (touch.buttons[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Engine
