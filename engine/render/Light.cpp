/*
 * Keeps an enabled light in RenderWorld's list through renderSlot, and registers the fields that
 * scene files can set.
 */
#include "engine/render/Light.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

template <>
struct FieldCodec<Light::Type> : PlainCopy<Light::Type> {
    static bool Load(Light::Type& out, const Json& j, LoadContext& ctx) {
        // The list carries no explicit values, so its order ties a name to an enumerator:
        // "directional" to Directional, "point" to Point.
        static const char* const kNames[] = {"directional", "point"};
        return LoadNamedEnum(out, j, ctx, kNames);
    }
};

Light::~Light() {
    OnDisable();
}

void Light::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().lights, this, renderSlot);
}
void Light::OnDisable() {
    // This can run again from OnDestroy and the destructor, when the slot has already been given
    // up. The lambda lets Remove reach the private renderSlot of a listed light.
    RenderWorld::Remove(RenderWorld::Get().lights, renderSlot,
                        [](Light* l) -> int& { return l->renderSlot; });
}
void Light::OnDestroy() {
    OnDisable();
}

void Light::Describe(TypeInfo<Light>& t) {
    // "type" names the component class in scene files, so the kind of light is "lightType" there.
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

}  // namespace Engine
