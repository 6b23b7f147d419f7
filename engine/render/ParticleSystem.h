#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/render/Texture.h"

namespace Engine {

// Camera-facing particles simulated on the CPU every frame (with or without a window), emitted
// from a cone along the object's +Z or from a sphere. Randomness comes from the system's own
// generator, seeded from Engine::Random when it wakes (or from `seed`), so runs repeat.
class ParticleSystem : public Behaviour {
public:
    enum class Blend { Alpha, Additive };
    enum class Shape { Cone, Sphere };
    enum class SimulationSpace { World, Local };

    struct Burst {
        float time = 0.f;  ///< Seconds into each cycle. [Limit: >= 0]
        int count = 10;    ///< [Limit: >= 0]
        static void Describe(TypeInfo<Burst>& t);
    };

    struct Particle {
        Vector3 position;  ///< World space (Local: relative to the object).
        Vector3 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
        float rotation = 0.f;  ///< Degrees about the view axis.
    };

    float duration = 5.f;       ///< Length of one emission cycle, seconds. [Limit: > 0]
    bool loop = true;           ///< Start a new cycle when one ends.
    bool playOnAwake = true;    ///< Play on the first frame.
    float startLifetime = 5.f;  ///< Seconds each particle lives; the game reads this constant. [Limit: > 0]
    float startSpeed = 5.f;     ///< Metres per second along the emission direction.
    float startSpeedRandomness = 0.f;     ///< Speed varies by up to this fraction either way. [Limit: 0..1]
    float startSize = 1.f;                ///< Metres across. [Limit: >= 0]
    float startSizeRandomness = 0.f;      ///< [Limit: 0..1]
    float startRotationRandomness = 0.f;  ///< Random start spin up to ± this many degrees.
    Vector4 startColor{1, 1, 1, 1};
    std::vector<Vector4> colorOverLifetime;  ///< Evenly spaced keys multiplying startColor; empty keeps it.
    float sizeOverLifetime = 1.f;            ///< Size multiplier reached at the end of life (linear).
    float gravityModifier = 0.f;             ///< Multiples of 9.81 m/s² downwards.
    float drag = 0.f;                        ///< Fraction of speed lost per second. [Limit: >= 0]
    float emissionRate = 10.f;               ///< Particles per second while emitting. [Limit: >= 0]
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float shapeAngle = 25.f;  ///< Cone half angle, degrees. [Limit: 0..90]
    float shapeRadius = 0.f;  ///< Emission area radius (cone base or sphere). [Limit: >= 0]
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 1000;  ///< Emission stops at this many live particles. [Limit: 1..100000]
    Blend blend = Blend::Alpha;
    std::shared_ptr<Texture> texture;  ///< Null draws a soft round dot.
    uint32_t seed = 0;                 ///< 0: one from Engine::Random.

    ~ParticleSystem() override;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `dt` seconds (the frame does this with the game's frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }
    bool IsAlive() const { return playing || !live.empty(); }
    int particleCount() const { return static_cast<int>(live.size()); }
    float time() const { return cycleTime; }
    const std::vector<Particle>& particles() const { return live; }
    // Replaces the live particles (a script that edits them writes them back); beyond maxParticles
    // the rest are dropped.
    void SetParticles(const std::vector<Particle>& particles);
    // Colour and size of a particle now, after the over-lifetime curves.
    Vector4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(TypeInfo<ParticleSystem>& t);

private:
    void Prepare();
    void Spawn();

    std::vector<Particle> live;
    RandomGenerator random;
    float cycleTime = 0.f;
    float emitDebt = 0.f;
    size_t nextBurst = 0;
    bool playing = false;
    bool emitting = false;
    bool seeded = false;
    int renderSlot = -1;
};

}  // namespace Engine
