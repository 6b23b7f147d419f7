/*
 * Turns JSON values into typed fields. Each reader checks the JSON type first; on a mismatch it
 * reports the offending value through the LoadContext and returns false, and otherwise it stores
 * the result and returns true. The vector and quaternion codecs share LoadNumbers for the length
 * and element checks. The template bodies live here, so other source files can link only against
 * the instantiations listed below.
 */
#include "engine/reflect/FieldCodec.h"

#include "engine/reflect/Json.h"

namespace Engine {

// The test looks at how the number was written: 3 is accepted, but 3.0 parses as a floating-point
// value and is refused.
template <class T>
bool LoadInteger(T& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Error(j, "expected an integer");
        return false;
    }
    out = j.get<T>();
    return true;
}

template <class T>
bool LoadEnumValue(T& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Error(j, "expected an integer (enumeration value)");
        return false;
    }
    out = j.get<T>();
    return true;
}

// Whole numbers pass too, so a field written as 3 loads as 3.0.
template <class T>
bool LoadFloat(T& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error(j, "expected a number");
        return false;
    }
    out = j.get<T>();
    return true;
}

// Every standard integer type (the fixed-width ones and size_t are among them), for fields and for
// enumerations' underlying types.
#define QUORVANE_INTEGER_READERS(T)                                         \
    template bool LoadInteger<T>(T & out, const Json& j, LoadContext& ctx); \
    template bool LoadEnumValue<T>(T & out, const Json& j, LoadContext& ctx);
// A type missing from this list fails at link time. long and long long are distinct types even
// where their sizes match, as are the three char types, so each needs its own entry.
QUORVANE_INTEGER_READERS(char)
QUORVANE_INTEGER_READERS(signed char)
QUORVANE_INTEGER_READERS(unsigned char)
QUORVANE_INTEGER_READERS(short)
QUORVANE_INTEGER_READERS(unsigned short)
QUORVANE_INTEGER_READERS(int)
QUORVANE_INTEGER_READERS(unsigned int)
QUORVANE_INTEGER_READERS(long)
QUORVANE_INTEGER_READERS(unsigned long)
QUORVANE_INTEGER_READERS(long long)
QUORVANE_INTEGER_READERS(unsigned long long)
#undef QUORVANE_INTEGER_READERS

template bool LoadFloat<float>(float& out, const Json& j, LoadContext& ctx);
template bool LoadFloat<double>(double& out, const Json& j, LoadContext& ctx);
template bool LoadFloat<long double>(long double& out, const Json& j, LoadContext& ctx);

// The length must match exactly. Elements are stored as they are checked, so with n = 3, [1, 2,
// "x"] returns false after out[0] and out[1] have changed.
bool LoadNumbers(float* out, int n, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Error(j, "expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error(j[i], "expected a number");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool LoadArraySize(size_t& n, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error(j, "expected an array");
        return false;
    }
    n = j.size();
    return true;
}

// The const operator[] does no bounds check: i must stay below the size LoadArraySize gave for the
// same array.
const Json& ArrayElement(const Json& j, size_t i) {
    return j[i];
}

bool FieldCodec<bool>::Load(bool& out, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Error(j, "expected true or false");
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool FieldCodec<std::string>::Load(std::string& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Error(j, "expected a string");
        return false;
    }
    out = j.get<std::string>();
    return true;
}

// Writes through &out.x, so x and y must stay adjacent floats, in that order.
bool FieldCodec<Vector2>::Load(Vector2& out, const Json& j, LoadContext& ctx) {
    return LoadNumbers(&out.x, 2, j, ctx);
}

bool FieldCodec<Vector3>::Load(Vector3& out, const Json& j, LoadContext& ctx) {
    return LoadNumbers(&out.x, 3, j, ctx);
}

bool FieldCodec<Vector4>::Load(Vector4& out, const Json& j, LoadContext& ctx) {
    float v[4];
    if (!LoadNumbers(v, 4, j, ctx))
        return false;
    out = Vector4(v[0], v[1], v[2], v[3]);
    return true;
}

// A rotation is written as three Euler angles, such as [0, 90, 0], and converted here; an array of
// four components is refused.
bool FieldCodec<Quaternion>::Load(Quaternion& out, const Json& j, LoadContext& ctx) {
    Vector3 e;
    if (!LoadNumbers(&e.x, 3, j, ctx))
        return false;
    out = Quat::Euler(e);
    return true;
}

}  // namespace Engine
