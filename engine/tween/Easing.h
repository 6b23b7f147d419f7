#pragma once

#include <string_view>

#include "engine/reflect/FieldCodec.h"

namespace Engine {

// Easing curves: how a tween's share of its way grows with its share of its time.
// In, Out and InOut name where the curve is slow; Back overshoots, Elastic springs, Bounce hops.
enum class Ease {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    /// Eased value of t in [0, 1]; every curve gives 0 at 0 and 1 at 1, Back and Elastic leave [0, 1]
    /// between.
    static float Evaluate(Ease ease, float t);
    /// The curve named like its enumerator ("OutBack"); false when no curve has that name.
    static bool FromName(std::string_view name, Ease& out);
};

// Written in files by name ("OutBack") or by number.
template <>
struct FieldCodec<Ease> : PlainCopy<Ease> {
    static bool Load(Ease& out, const Json& j, LoadContext& ctx);
};

}  // namespace Engine
