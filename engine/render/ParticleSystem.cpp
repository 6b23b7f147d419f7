/*
 * Emits, moves and ages particles on the CPU, and keeps an enabled system in RenderWorld's list.
 * Play resets the emission cycle, and Update passes the frame time to Simulate, which first
 * advances the living particles and then spawns new ones from the rate and the bursts. Spawning
 * goes through Spawn, which draws from the system's own random generator, so Prepare must have
 * seeded it first. Two flags steer the run: emitting says new particles are due, while playing
 * stays set until the last one has died.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

template <>
struct FieldCodec<ParticleSystem::Blend> : PlainCopy<ParticleSystem::Blend> {
    static bool Load(ParticleSystem::Blend& out, const Json& j, LoadContext& ctx) {
        // The list holds names without values, so its order is what ties each name to an
        // enumerator.
        static const char* const kNames[] = {"alpha", "additive"};
        return LoadNamedEnum(out, j, ctx, kNames);
    }
};
template <>
struct FieldCodec<ParticleSystem::Shape> : PlainCopy<ParticleSystem::Shape> {
    static bool Load(ParticleSystem::Shape& out, const Json& j, LoadContext& ctx) {
        static const char* const kNames[] = {"cone", "sphere"};
        return LoadNamedEnum(out, j, ctx, kNames);
    }
};
template <>
struct FieldCodec<ParticleSystem::SimulationSpace> : PlainCopy<ParticleSystem::SimulationSpace> {
    static bool Load(ParticleSystem::SimulationSpace& out, const Json& j, LoadContext& ctx) {
        static const char* const kNames[] = {"world", "local"};
        return LoadNamedEnum(out, j, ctx, kNames);
    }
};

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxCapacity = 100000;
}  // namespace

void ParticleSystem::Burst::Describe(TypeInfo<Burst>& t) {
    t.Field("time", &Burst::time).Field("count", &Burst::count);
}

ParticleSystem::~ParticleSystem() {
    OnDisable();
}

void ParticleSystem::Awake() {
    // Reserves the full capacity up front, within the same limits Spawn uses, so spawning need not
    // regrow the list unless maxParticles is raised later.
    live.reserve(static_cast<size_t>(std::clamp(maxParticles, 1, kMaxCapacity)));
}

// Seeded on first use rather than on waking, so a `seed` set by code after AddComponent still counts.
void ParticleSystem::Prepare() {
    if (!seeded) {
        // A seed of 0 means "pick one": it is drawn from the global generator, so runs may differ.
        // A non-zero seed repeats the same sequence.
        random.Seed(seed != 0 ? seed : Random::Global().NextUInt());
        seeded = true;
    }
}

// Played on the first frame rather than on waking, so a component that wakes next to it can still
// switch play-on-awake and looping off (the muzzle flash does).
void ParticleSystem::Start() {
    if (playOnAwake && !playing)
        Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

void ParticleSystem::OnEnable() {
    RenderWorld::Add(RenderWorld::Get().particleSystems, this, renderSlot);
}
void ParticleSystem::OnDisable() {
    RenderWorld::Remove(RenderWorld::Get().particleSystems, renderSlot,
                        [](ParticleSystem* p) -> int& { return p->renderSlot; });
}
void ParticleSystem::OnDestroy() {
    OnDisable();
}

// Does nothing while emission is running. Once emission has ended it starts a new cycle, even if
// older particles are still alive, and leaves those in place.
void ParticleSystem::Play() {
    Prepare();
    if (playing && emitting)
        return;
    // nextBurst only walks forwards within a cycle, so an early burst listed after a late one
    // would be held back. The stable sort keeps bursts with equal times in their listed order.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
    playing = emitting = true;
    cycleTime = 0.f;
    emitDebt = 0.f;
    nextBurst = 0;
    // A burst at time 0 leaves with the call, so a muzzle flash shows on the frame of the shot.
    while (nextBurst < bursts.size() && bursts[nextBurst].time <= 0.f) {
        for (int i = 0; i < bursts[nextBurst].count; ++i)
            Spawn();
        ++nextBurst;
    }
}

// Without clear, the living particles stay and Simulate goes on ageing them.
void ParticleSystem::Stop(bool clear) {
    playing = emitting = false;
    if (clear)
        Clear();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
    live.assign(particles.begin(),
                particles.begin() + static_cast<std::ptrdiff_t>(
                                        std::min(particles.size(), static_cast<size_t>(maxParticles))));
}

void ParticleSystem::Clear() {
    live.clear();
}

// Works on a stopped system too: the playing and emitting flags are left alone, and Simulate moves
// the new particles regardless.
void ParticleSystem::Emit(int count) {
    Prepare();
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    const int cap = std::clamp(maxParticles, 1, kMaxCapacity);
    // At the limit the new particle is dropped; no older one is replaced.
    if (static_cast<int>(live.size()) >= cap)
        return;
    Vector3 direction, offset;
    if (shape == Shape::Sphere) {
        direction = random.OnUnitSphere();
        // The cube root spreads particles evenly through the volume instead of crowding the
        // centre: a random value of 0.125 lands at half the radius.
        offset = direction * (shapeRadius * std::cbrt(random.Value()));
    } else {
        const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.f, 90.f)));
        // Drawing the cosine evenly, not the angle, covers the cone's directions evenly. The cone
        // opens along +Z; a shapeAngle of 60 gives cosines from 0.5 to 1.
        const float cosTheta = random.Range(cosMax, 1.f);
        // The max guards against a slightly negative value from rounding, which would give NaN.
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = random.Range(0.f, 2.f * 3.14159265f);
        direction = Vector3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        const Vector2 disc = random.InsideUnitCircle() * shapeRadius;
        offset = Vector3(disc.x, disc.y, 0.f);
    }
    Particle p;
    // In world space the emitter's pose is applied once, here, so later movement of the object
    // does not drag the particle along. In local space the position stays relative to the emitter.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(offset);
        direction = t->TransformDirection(direction);
    } else {
        p.position = offset;
    }
    // A startSpeed of 10 with randomness 0.2 gives 8 to 12. The order of the random draws in this
    // method is part of a seeded effect's look: moving or adding one changes all that follow.
    const float speed = startSpeed * (1.f + random.Range(-startSpeedRandomness, startSpeedRandomness));
    p.velocity = direction * speed;
    // Keeps the lifetime above zero, because ColorOf and SizeOf divide by it.
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize * (1.f + random.Range(-startSizeRandomness, startSizeRandomness));
    p.rotation = random.Range(-startRotationRandomness, startRotationRandomness);
    live.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f)
        return;
    const float fall = kGravity * gravityModifier * dt;
    // Stops at 0 so that strong drag or a long frame halts a particle instead of reversing it:
    // drag 4 with dt 0.5 would otherwise give -1.
    const float keep = std::max(0.f, 1.f - drag * dt);
    // Survivors are packed towards the front in place. kept never passes i, so no unread particle
    // is overwritten, and their order is preserved.
    size_t kept = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        Particle p = live[i];
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        p.velocity.y -= fall;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        live[kept++] = p;
    }
    live.resize(kept);

    if (emitting) {
        // The minimum length makes each pass of the cycle loop below take time off cycleTime, even
        // when duration is 0.
        const float length = std::max(duration, 1e-3f);
        cycleTime += dt;
        emitDebt += std::max(emissionRate, 0.f) * dt;
        // Whole particles leave now and the fraction is carried over. At 10 per second and dt 0.25
        // the debt is 2.5, so 2 leave and 0.5 stays; the next frame reaches 3.
        const int due = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(due);
        for (int i = 0; i < due; ++i)
            Spawn();
        // A long frame can cross several cycles, and each one fires its own bursts. With length 1
        // and cycleTime 3.2 the loop finishes three cycles and goes on with 0.2 of the fourth.
        while (emitting) {
            // Capped at the cycle's end, so a burst timed later than the duration is not fired
            // here.
            const float cycleEnd = std::min(cycleTime, length);
            while (nextBurst < bursts.size() && bursts[nextBurst].time <= cycleEnd) {
                for (int i = 0; i < bursts[nextBurst].count; ++i)
                    Spawn();
                ++nextBurst;
            }
            if (cycleTime < length)
                break;
            if (!loop) {
                emitting = false;
                break;
            }
            // Subtracting keeps the time left over, so a looping effect does not drift with the
            // frame rate.
            cycleTime -= length;
            nextBurst = 0;
        }
    }
    if (playing && !emitting && live.empty())
        playing = false;
}

Vector4 ParticleSystem::ColorOf(const Particle& p) const {
    if (colorOverLifetime.empty())
        return startColor;
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    if (colorOverLifetime.size() == 1)
        return startColor * colorOverLifetime[0];
    const float f = t * static_cast<float>(colorOverLifetime.size() - 1);
    // With three colours and t 0.75, f is 1.5, which mixes entries 1 and 2 equally. At t 1, f is 2
    // but i is held at 1, so i + 1 stays inside the list and the last colour results.
    const size_t i = std::min(static_cast<size_t>(f), colorOverLifetime.size() - 2);
    return startColor * glm::mix(colorOverLifetime[i], colorOverLifetime[i + 1], f - static_cast<float>(i));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    // Goes linearly from the starting size to sizeOverLifetime times it: size 2 with factor 0.5 is
    // 1.5 at half life.
    return p.size * (1.f + (sizeOverLifetime - 1.f) * t);
}

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
    // Settings alone are registered; running state such as live, cycleTime and emitDebt is left
    // out.
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSpeedRandomness", &ParticleSystem::startSpeedRandomness)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSizeRandomness", &ParticleSystem::startSizeRandomness)
        .Field("startRotationRandomness", &ParticleSystem::startRotationRandomness)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("blend", &ParticleSystem::blend)
        .Field("texture", &ParticleSystem::texture)
        .Field("seed", &ParticleSystem::seed);
}

}  // namespace Engine
