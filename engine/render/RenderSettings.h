#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {

// A scene's sky, ambient light and fog; one per scene, the first enabled one counts. Without
// one the renderer uses these defaults.
class RenderSettings : public Behaviour {
public:
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    Vector4 skyTopColor{0.32f, 0.55f, 0.86f, 1};        ///< Straight up.
    Vector4 skyHorizonColor{0.78f, 0.86f, 0.93f, 1};    ///< At the horizon.
    Vector4 groundColor{0.45f, 0.47f, 0.42f, 1};        ///< Below the horizon.
    Vector4 ambientSkyColor{0.42f, 0.48f, 0.58f, 1};    ///< Ambient light from above.
    Vector4 ambientGroundColor{0.26f, 0.24f, 0.2f, 1};  ///< Ambient light from below.
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Vector4 fogColor{0.78f, 0.86f, 0.93f, 1};
    float fogDensity = 0.01f;       ///< Exponential modes. [Limit: >= 0]
    float fogStartDistance = 40.f;  ///< Linear mode: clear up to here ... [Limit: >= 0]
    float fogEndDistance = 300.f;   ///< ... and fully fogged from here. [Limit: > fogStartDistance]
    float sunSize = 2.f;            ///< Angular radius of the sun disc in the sky, degrees; 0 hides it.
    float cloudCover = 0.f;         ///< Share of the sky under drifting clouds; 0 clear. [Limit: 0..1]
    float cloudDrift = 0.05f;       ///< How fast the clouds drift across the sky.

    ~RenderSettings() override;

    // The scene's settings, or the defaults when it has none.
    static const RenderSettings& Active();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeInfo<RenderSettings>& t);

private:
    int renderSlot = -1;
};

}  // namespace Engine
