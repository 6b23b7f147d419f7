#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Contexts.h"
#include "engine/reflect/JsonFwd.h"

namespace Engine {

// How one field type is read from a scene file and copied by Instantiate.
// Specialise it for new field types; engine modules add their own (object references, assets).
// A specialisation that looks into the JSON value declares its Load and defines it in a .cpp that
// includes engine/reflect/Json.h, so describing fields never parses the JSON library's full header.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct PlainCopy {
    static void Copy(const T& src, T& dst, CloneContext&) { dst = src; }
};

// Readers of plain values, compiled once in FieldCodec.cpp (the templates for every standard integer
// and floating-point type). The three below report to `ctx` and leave `out` alone when `j` does not fit.
template <class T>
bool LoadInteger(T& out, const Json& j, LoadContext& ctx);
template <class T>
bool LoadEnumValue(T& out, const Json& j, LoadContext& ctx);  ///< An enumeration's underlying integer.
template <class T>
bool LoadFloat(T& out, const Json& j, LoadContext& ctx);
// Reads [x, y, ...] with exactly `n` numbers into `out`.
bool LoadNumbers(float* out, int n, const Json& j, LoadContext& ctx);
// The length of the array `j`; false (reported) when it is not an array.
bool LoadArraySize(size_t& n, const Json& j, LoadContext& ctx);
// Element `i` of the array `j`. [Limit: i < the size LoadArraySize gave]
const Json& ArrayElement(const Json& j, size_t i);

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static bool Load(bool& out, const Json& j, LoadContext& ctx);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static bool Load(T& out, const Json& j, LoadContext& ctx) { return LoadInteger(out, j, ctx); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static bool Load(T& out, const Json& j, LoadContext& ctx) { return LoadFloat(out, j, ctx); }
};

// Enumerations are written as their integer value.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static bool Load(T& out, const Json& j, LoadContext& ctx) {
        std::underlying_type_t<T> value{};
        if (!LoadEnumValue(value, j, ctx))
            return false;
        out = static_cast<T>(value);
        return true;
    }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static bool Load(std::string& out, const Json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<Vector2> : PlainCopy<Vector2> {
    static bool Load(Vector2& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<Vector3> : PlainCopy<Vector3> {
    static bool Load(Vector3& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<Vector4> : PlainCopy<Vector4> {
    static bool Load(Vector4& out, const Json& j, LoadContext& ctx);
};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
    static bool Load(Quaternion& out, const Json& j, LoadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Load(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        size_t n = 0;
        if (!LoadArraySize(n, j, ctx))
            return false;
        out.clear();
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if (!FieldCodec<T>::Load(out[i], ArrayElement(j, i), ctx))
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
