/*
 * Turns a tween's share of time into its eased share of the way, and reads the choice of curve
 * from JSON. Evaluate clamps its input, settles both ends itself and then picks one closed formula
 * per curve; the power and bounce families go through small helpers that derive Out and InOut
 * shapes by mirroring. FieldCodec loads a curve by number or through FromName, whose table is tied
 * to the order of the Ease enumerators. Nothing here keeps state between calls.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/reflect/Json.h"

namespace Engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
// The InOut form halves its curve, which would halve the dip too; the larger factor keeps the
// overshoot near 0.1, as in InBack and OutBack.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas joined where the value is 1. Since n is d squared, the first arc reaches 1 at t =
// 1/d; each later arc is shifted to its own lowest point and lifted, e.g. at t = 2/d the second
// gives 0.25 + 0.75 = 1. Changing n, d or one offset alone opens a jump between arcs.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InPower(float t, int power) {
    float r = 1.f;
    for (int i = 0; i < power; ++i)
        r *= t;
    return r;
}
float OutPower(float t, int power) {
    return 1.f - InPower(1.f - t, power);
}
float InOutPower(float t, int power) {
    // Each half runs the power curve at double speed and half height, so both meet at 0.5. For t =
    // 0.75 and power 2: 1 - 0.5 * 0.5 * 0.5 = 0.875.
    return t < 0.5f ? InPower(2.f * t, power) * 0.5f : 1.f - InPower(2.f - 2.f * t, power) * 0.5f;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // The range also keeps the square roots of the Circ curves real.
    t = std::clamp(t, 0.f, 1.f);
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (t <= 0.f)
        return 0.f;
    // Some formulas miss their end: OutExpo would give 1 - 2^-10, about 0.999, at t = 1.
    if (t >= 1.f)
        return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) * 0.5f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) * 0.5f
                            : (2.f - std::pow(2.f, -20.f * t + 10.f)) * 0.5f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                            : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) * 0.5f;
        case Ease::InBack:
            // Dips to about -0.1 near t = 0.42 before rising, so setters receive values outside
            // the start-to-end range.
            return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.f * t;
            return t < 0.5f
                       ? (u * u * ((kBackInOut + 1.f) * u - kBackInOut)) * 0.5f
                       : ((u - 2.f) * (u - 2.f) * ((kBackInOut + 1.f) * (u - 2.f) + kBackInOut) + 2.f) * 0.5f;
        }
        case Ease::InElastic:
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * (2.f * kPi / 3.f));
        case Ease::OutElastic:
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
        case Ease::InOutElastic: {
            const float k = 2.f * kPi / 4.5f;
            // At t = 0.5 the sine's angle is -1.125 * k, a quarter turn back, so both branches
            // give 0.5 there.
            return t < 0.5f
                       ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * k)) * 0.5f
                       : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * k)) * 0.5f + 1.f;
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f
                            : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    }
    return t;
}

bool Easing::FromName(std::string_view name, Ease& out) {
    // The index of a name is cast straight to Ease, so this list must keep the enumerators' order
    // and length. Matching is exact, case included.
    static constexpr std::string_view kNames[] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

bool FieldCodec<Ease>::Load(Ease& out, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        // The upper bound is the last enumerator; a curve added after it would be refused by
        // number until this changes. An out-of-range integer such as -1 or 31 falls through to the
        // error below, leaving `out` untouched.
        if (v >= 0 && v <= static_cast<int>(Ease::InOutBounce)) {
            out = static_cast<Ease>(v);
            return true;
        }
    } else if (j.is_string() && Easing::FromName(j.get<std::string>(), out)) {
        return true;
    }
    ctx.Error(j, "expected an easing curve such as \"Linear\", \"OutQuad\" or \"InOutBack\"");
    return false;
}

}  // namespace Engine
