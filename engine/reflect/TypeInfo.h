/*
 * Turns pointers to members and methods into type-erased functions in a TypeDescriptor, so fields
 * and messages can be used by name through a void pointer. A class's Describe drives the builder,
 * which appends to the descriptor it was given and must not outlive it. Field values pass through
 * FieldCodec, and message arguments are unpacked from Value before the call. A struct that has its
 * own Describe becomes a field type itself, so settings can nest.
 */
#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeDescriptor.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// The builder a class's `static void Describe(TypeInfo<T>&)` fills in:
//   t.Base<WeaponBase>().Field("speed", &T::speed).Message("OnRespawn", &T::OnRespawn);
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(TypeDescriptor& target) : d(target) {}

    template <class F>
    TypeInfo& Field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        // The void pointer must come from a T*, because the cast back neither checks nor adjusts
        // it.
        f.load = [member](void* self, const Json& j, LoadContext& ctx) {
            return FieldCodec<F>::Load(static_cast<T*>(self)->*member, j, ctx);
        };
        f.copy = [member](const void* src, void* dst, CloneContext& ctx) {
            FieldCodec<F>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
        };
        d.fields.push_back(std::move(f));
        return *this;
    }

    // Takes over the fields of base class `B` (its messages stay its own).
    template <class B>
    requires std::is_base_of_v<B, T> TypeInfo& Base() {
        // B describes itself into a temporary descriptor; its fields are wrapped below, and its
        // messages are dropped with the temporary.
        TypeDescriptor base;
        TypeInfo<B> builder(base);
        B::Describe(builder);
        for (FieldInfo& f : base.fields) {
            FieldInfo wrapped;
            wrapped.name = f.name;
            // The pointer arrives as a T*, and a B base can sit at another address inside it, so
            // the cast goes through T before the base's function runs.
            wrapped.load = [load = f.load](void* self, const Json& j, LoadContext& ctx) {
                return load(static_cast<B*>(static_cast<T*>(self)), j, ctx);
            };
            wrapped.copy = [copy = f.copy](const void* src, void* dst, CloneContext& ctx) {
                copy(static_cast<const B*>(static_cast<const T*>(src)), static_cast<B*>(static_cast<T*>(dst)),
                     ctx);
            };
            d.fields.push_back(std::move(wrapped));
        }
        return *this;
    }

    template <class R, class... Args>
    TypeInfo& Message(std::string name, R (T::*method)(Args...)) {
        static_assert(sizeof...(Args) <= 3, "messages take at most three arguments");
        MessageInfo m;
        m.name = std::move(name);
        m.arity = static_cast<int>(sizeof...(Args));
        m.call = [method](void* self, std::span<const Value> args) {
            return CallWith<R, Args...>(static_cast<T*>(self), method, args,
                                        std::index_sequence_for<Args...>{});
        };
        d.messages.push_back(std::move(m));
        return *this;
    }

private:
    template <class R, class... Args, size_t... I>
    static bool CallWith(T* self, R (T::*method)(Args...), std::span<const Value> args,
                         std::index_sequence<I...>) {
        if (args.size() != sizeof...(Args))
            return false;
        // Decayed types give each argument a real object to fill: a const std::string& parameter
        // is read into a std::string first.
        std::tuple<std::decay_t<Args>...> values;
        // Reading stops at the first argument that does not fit, before the method runs; with no
        // arguments the fold is true.
        bool ok = (args[I].TryGet(std::get<I>(values)) && ... && true);
        if (!ok)
            return false;
        (self->*method)(std::get<I>(values)...);
        return true;
    }

    TypeDescriptor& d;
};

// Any plain struct with `static void Describe(TypeInfo<S>&)` is a field type too (nested settings).
template <class S>
requires requires(TypeInfo<S>& t) {
    S::Describe(t);
}
struct FieldCodec<S> {
    static const TypeDescriptor& Descriptor() {
        // Built on first use and shared afterwards, so Describe runs once here per struct.
        static const TypeDescriptor d = [] {
            TypeDescriptor out;
            TypeInfo<S> builder(out);
            S::Describe(builder);
            return out;
        }();
        return d;
    }
    static bool Load(S& out, const Json& j, LoadContext& ctx) {
        return Descriptor().LoadFields(&out, j, ctx, {});
    }
    static void Copy(const S& src, S& dst, CloneContext& ctx) { Descriptor().CopyFields(&src, &dst, ctx); }
};

}  // namespace Engine
