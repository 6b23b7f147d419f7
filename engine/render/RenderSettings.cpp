/*
 * Keeps a scene's sky, ambient and fog values and finds the set that applies. Enabled instances
 * sit in RenderWorld's settings list, and Active() picks one from it or falls back to built-in
 * defaults.
 */
#include "engine/render/RenderSettings.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

template <>
struct FieldCodec<RenderSettings::FogMode> : PlainCopy<RenderSettings::FogMode> {
    static bool Load(RenderSettings::FogMode& out, const Json& j, LoadContext& ctx) {
        // The names stand in the order of FogMode's values, so a new mode needs its name at the
        // same position.
        static const char* const kNames[] = {"linear", "exponential", "exponentialSquared"};
        return LoadNamedEnum(out, j, ctx, kNames);
    }
};

RenderSettings::~RenderSettings() {
    // Harmless after an earlier disable, because Remove returns early once the slot is -1.
    OnDisable();
}

void RenderSettings::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().settings, this, renderSlot);
}
void RenderSettings::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().settings, renderSlot,
                        [](RenderSettings* s) -> int& { return s->renderSlot; });
}
void RenderSettings::OnDestroy() {
    OnDisable();
}

// The lowest instance ID wins, so the choice does not depend on list order, which swap-removal
// shuffles.
const RenderSettings& RenderSettings::Active() {
    // Built on the first call and never enabled, so it does not enter the list itself.
    static const RenderSettings defaults;
    const RenderSettings* best = nullptr;
    for (const RenderSettings* s : RenderWorld::Get().settings) {
        if (!best || s->GetInstanceID() < best->GetInstanceID())
            best = s;
    }
    return best ? *best : defaults;
}

void RenderSettings::Describe(TypeInfo<RenderSettings>& t) {
    t.Field("skyTopColor", &RenderSettings::skyTopColor)
        .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .Field("groundColor", &RenderSettings::groundColor)
        .Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
        .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .Field("fog", &RenderSettings::fog)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("sunSize", &RenderSettings::sunSize)
        .Field("cloudCover", &RenderSettings::cloudCover)
        .Field("cloudDrift", &RenderSettings::cloudDrift);
}

}  // namespace Engine
