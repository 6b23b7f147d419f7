#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/Json.h"

namespace Engine {

// How one field type is read from a scene file and copied by Instantiate.
// Specialise it for new field types; engine modules add their own (object references, assets).
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct PlainCopy {
    static void Copy(const T& src, T& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static bool Load(bool& out, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Error(j, "expected true or false");
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static bool Load(T& out, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.Error(j, "expected an integer");
            return false;
        }
        out = j.get<T>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static bool Load(T& out, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) {
            ctx.Error(j, "expected a number");
            return false;
        }
        out = j.get<T>();
        return true;
    }
};

// Enumerations are written as their integer value.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static bool Load(T& out, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) {
            ctx.Error(j, "expected an integer (enumeration value)");
            return false;
        }
        out = static_cast<T>(j.get<std::underlying_type_t<T>>());
        return true;
    }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static bool Load(std::string& out, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.Error(j, "expected a string");
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
};

// Reads [x, y, ...] with exactly `n` numbers into `out`.
inline bool LoadNumbers(float* out, int n, const Json& j, LoadContext& ctx) {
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

template <>
struct FieldCodec<Vector2> : PlainCopy<Vector2> {
    static bool Load(Vector2& out, const Json& j, LoadContext& ctx) { return LoadNumbers(&out.x, 2, j, ctx); }
};
template <>
struct FieldCodec<Vector3> : PlainCopy<Vector3> {
    static bool Load(Vector3& out, const Json& j, LoadContext& ctx) { return LoadNumbers(&out.x, 3, j, ctx); }
};
template <>
struct FieldCodec<Vector4> : PlainCopy<Vector4> {
    static bool Load(Vector4& out, const Json& j, LoadContext& ctx) {
        float v[4];
        if (!LoadNumbers(v, 4, j, ctx))
            return false;
        out = Vector4(v[0], v[1], v[2], v[3]);
        return true;
    }
};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
    static bool Load(Quaternion& out, const Json& j, LoadContext& ctx) {
        Vector3 e;
        if (!LoadNumbers(&e.x, 3, j, ctx))
            return false;
        out = Quat::Euler(e);
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Load(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error(j, "expected an array");
            return false;
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Load(out[i], j[i], ctx))
                return false;
        }
        return true;
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, CloneContext& ctx) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            FieldCodec<T>::Copy(src[i], dst[i], ctx);
    }
};

}  // namespace Engine
