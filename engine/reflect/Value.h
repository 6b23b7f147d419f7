/*
 * Holds one message argument in a variant and hands it back only when the requested type fits.
 */
#pragma once

#include <string>
#include <variant>

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"

namespace Engine {

class GameObject;

// A message or delayed-call argument.
class Value {
public:
    // The order must match the alternatives of the variant in `data`, since kind() casts its
    // index: a float sits at index 3, which is Kind::Float.
    enum class Kind { None, Bool, Int, Float, String, Vector2, Vector3, Object };

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(Vector2 v) : data(v) {}
    Value(Vector3 v) : data(v) {}
    Value(Ref<GameObject> v) : data(std::move(v)) {}

    Kind kind() const { return static_cast<Kind>(data.index()); }

    // Reads the value as `T`; ints widen to floats, nothing else converts.
    template <class T>
    bool TryGet(T& out) const {
        // Value(3) read as float gives 3.0f, while Value(3.f) read as int fails and leaves `out`
        // alone.
        if constexpr (std::is_same_v<T, float>) {
            if (const int* i = std::get_if<int>(&data)) {
                out = static_cast<float>(*i);
                return true;
            }
        }
        // The variant has no raw GameObject* alternative, so std::get_if would not compile for it;
        // the pointer comes from the stored Ref instead.
        if constexpr (std::is_same_v<T, GameObject*>) {
            if (const Ref<GameObject>* r = std::get_if<Ref<GameObject>>(&data)) {
                out = r->Get();
                return true;
            }
            return false;
        } else {
            if (const T* v = std::get_if<T>(&data)) {
                out = *v;
                return true;
            }
            return false;
        }
    }

private:
    std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Ref<GameObject>> data;
};

}  // namespace Engine
