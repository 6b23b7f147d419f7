/*
 * Leaves a mark where a shot lands. SpawnHitEffect reads the settings from the HitEffect on a
 * template object, picks those for the struck surface, clones the template and hands the choice to
 * the clone's Configure. Configure adds the sound, the particles and a random atlas cell, then
 * starts RemoveDecal, which waits, fades the mark and destroys the clone.
 */
#include "game/kit/player/HitEffect.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RefField.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Decal.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/kit/player/SurfaceDetector.h"
#include "game/kit/utils/Audio.h"

namespace Gunline {

// hitObject is the template to clone, not the thing that was struck; that one is hit.transform.
void HitEffect::SpawnHitEffect(Engine::GameObject* hitObject, const Engine::RaycastHit& hit,
                               bool showHitTexture, bool showBlood) {
    if (!hit.collider || hit.collider->isTrigger)
        return;
    HitEffect* original = hitObject ? hitObject->GetComponent<HitEffect>() : nullptr;
    if (!original) {
        Engine::Log::Error("ERROR: Decal " + std::string(hitObject ? hitObject->name : "object") +
                           " is not setup!");
        return;
    }
    // The generic set applies when no surface entry matches. The first matching entry wins, and
    // its fields replace the generic ones even where they are null.
    std::shared_ptr<Engine::Texture> texture = original->generic.hitTexture;
    std::shared_ptr<Engine::AudioClip> sound = original->generic.hitSound;
    Engine::ParticleSystem* blood = original->generic.hitParticle.Get();
    Engine::ParticleSystem* dust = original->generic.hitParticle1.Get();
    const int index = SurfaceDetector::GetSurfaceIndexByHit(hit);
    for (const SurfaceData& s : original->surfaces) {
        if (s.index != index)
            continue;
        texture = s.hitTexture;
        sound = s.hitSound;
        if (showBlood)
            blood = s.hitParticle.Get();
        else
            dust = s.hitParticle1.Get();
        break;
    }
    // The tiny lift along the normal keeps the mark out of the surface's own plane, where the two
    // would flicker against each other.
    Engine::GameObject* copy = Engine::Instantiate(hitObject, hit.point + hit.normal * 0.0003f,
                                                   Engine::Quat::LookRotation(hit.normal));
    if (!copy)
        return;
    // A null texture tells Configure and RemoveDecal that there is no visible mark, only sound and
    // particles.
    if (HitEffect* effect = copy->GetComponent<HitEffect>())
        effect->Configure(showHitTexture ? texture : nullptr, sound, showBlood ? blood : dust);
    // Moves with what it struck (a dinosaur's flank, a swinging door).
    copy->transform()->SetParent(hit.transform);
}

void HitEffect::Configure(const std::shared_ptr<Engine::Texture>& texture,
                          const std::shared_ptr<Engine::AudioClip>& sound, Engine::ParticleSystem* particle) {
    Engine::Transform* self = transform();
    // The clone's z axis lies along the surface normal, so this random turn keeps the mark flat
    // while making repeated hits look different.
    self->Rotate(Engine::Vector3(0.f, 0.f, 1.f), Engine::Random::Range(-180.f, 180.f));
    if (sound) {
        if (Engine::Transform* oneShot = Audio::PlayClipAtPoint(sound, self->position(), 0.f))
            oneShot->SetParent(self);
    }
    if (particle) {
        Engine::GameObject* copy =
            Engine::Instantiate(particle->gameObject(), self->position(), self->rotation());
        if (Engine::ParticleSystem* ps = copy ? copy->GetComponent<Engine::ParticleSystem>() : nullptr) {
            ps->loop = false;
            ps->playOnAwake = false;
            ps->Play();
            copy->transform()->SetParent(self);
            // The particle copy gets its own timer, because a textured mark stays for its whole
            // lifetime and then fades, which may take longer than the particles.
            Engine::Destroy(copy, ps->startLifetime);
        }
    }
    Engine::Decal* decal = GetComponent<Engine::Decal>();
    if (texture && decal && decal->mesh) {
        // Picks one atlas cell, counted row by row. In a 2 by 2 atlas cell 3 is column 1, row 1,
        // so its corners run from (0.5, 0.5) to (1, 1). Both frame counts must be at least 1, as
        // they are divisors here.
        const int cell = Engine::Random::Range(0, framesX * framesY);
        const float column = static_cast<float>(cell % framesX);
        const float row = static_cast<float>(cell / framesX);
        const float fx = static_cast<float>(framesX);
        const float fy = static_cast<float>(framesY);
        auto uv = [&](float x, float y) { return Engine::Vector2((column + x) / fx, (row + y) / fy); };
        decal->SetTextureCoordinates(uv(0.f, 0.f), uv(1.f, 0.f), uv(1.f, 1.f), uv(0.f, 1.f));
    }
    // With no mark to look at, the object lives just as long as its sound and particles need: a
    // 0.5 s sound with 2 s particles gives 2 s. With neither, lifetime keeps its configured value.
    if (!texture) {
        const float particleLife = particle ? particle->startLifetime : 0.f;
        const float soundLength = sound ? sound->length() : 0.f;
        if (particle && sound) {
            lifetime = std::max(soundLength, particleLife);
        } else {
            if (particle)
                lifetime = particleLife;
            if (sound)
                lifetime = soundLength;
        }
    }
    StartSequence("RemoveDecal", RemoveDecal(texture));
}

// The texture is taken by value so that the coroutine holds its own reference across the waits; a
// reference parameter could dangle after the first suspension.
Engine::Sequence HitEffect::RemoveDecal(std::shared_ptr<Engine::Texture> texture) {
    Engine::MeshRenderer* renderer = GetComponent<Engine::MeshRenderer>();
    Engine::Material* material = renderer ? renderer->GetInstanceMaterial() : nullptr;
    if (material) {
        if (texture)
            material->mainTexture = texture;
        else
            material->color = Engine::Vector4(0.f, 0.f, 0.f, 0.f);
    }
    float elapsed = 0.f;
    while (elapsed < lifetime) {
        elapsed += Engine::Time::deltaTime;
        co_await Engine::NextFrame();
    }
    // Nothing visible is left to fade, so the object goes at once.
    if (!texture || !material) {
        Engine::Destroy(gameObject());
        co_return;
    }
    while (material->color.a > 0.f) {
        // Alpha falls by one per second, so a mark that starts opaque takes about a second to
        // vanish after its lifetime is over.
        material->color.a -= Engine::Time::smoothDeltaTime;
        co_await Engine::NextFrame();
    }
    Engine::Destroy(gameObject());
}

// A disabled mark is not kept for later use: the sequence is stopped and the object destroyed, so
// enabling it again is not an option.
void HitEffect::OnDisable() {
    StopSequence("RemoveDecal");
    Engine::Destroy(gameObject());
}

void HitEffect::SurfaceData::Describe(Engine::TypeInfo<SurfaceData>& t) {
    t.Field("name", &SurfaceData::name)
        .Field("index", &SurfaceData::index)
        .Field("hitTexture", &SurfaceData::hitTexture)
        .Field("hitSound", &SurfaceData::hitSound)
        .Field("hitParticle", &SurfaceData::hitParticle)
        .Field("hitParticle1", &SurfaceData::hitParticle1);
}

void HitEffect::Describe(Engine::TypeInfo<HitEffect>& t) {
    t.Field("lifetime", &HitEffect::lifetime)
        .Field("framesX", &HitEffect::framesX)
        .Field("framesY", &HitEffect::framesY)
        .Field("generic", &HitEffect::generic)
        .Field("surfaces", &HitEffect::surfaces);
}

}  // namespace Gunline
