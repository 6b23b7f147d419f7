/*
 * Runs a repeating clip-and-sound loop gated by isPlayAnim. Update starts a Showcase sequence
 * whenever the flag is up; the sequence lowers it before its wait and raises it again afterwards,
 * so the next Update begins a new pass. Start raises the flag whatever the scene stored, and only
 * warns about missing parts.
 */
#include "game/creatures/DinoAnims.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/RenderAssets.h"
#include "game/creatures/CreatureActs.h"

namespace Quorvane {

namespace {
constexpr float kFade = 0.3f;
constexpr float kEvery = 3.f;
}  // namespace

void DinoAnims::Start() {
    isPlayAnim = true;
    anim = GetComponent<Engine::Animation>();
    if (!anim)
        Engine::Log::Warning("DinoAnims finds no Animation on its object. Error in: " + name());
    if (anims.empty() || attackSnd.empty())
        Engine::Log::Warning("DinoAnims needs at least one clip and one sound. Error in: " + name());
}

void DinoAnims::Update() {
    if (isPlayAnim)
        StartSequence("Showcase", Showcase());
}

Engine::Sequence DinoAnims::Showcase() {
    CreatureActs::CrossFadeRandom(anim.Get(), anims, kFade);
    if (!attackSnd.empty()) {
        // The integer Range leaves out its upper bound, so three sounds give an index of 0, 1 or
        // 2. An empty entry makes this pass silent.
        const auto& call =
            attackSnd[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(attackSnd.size())))];
        if (call)
            Engine::AudioSource::PlayClipAtPoint(call, transform()->position());
    }
    // Must come before the wait, or Update would start another sequence in each frame of the 3 s.
    isPlayAnim = false;
    co_await Engine::WaitForSeconds(kEvery);
    isPlayAnim = true;
}

void DinoAnims::Describe(Engine::TypeInfo<DinoAnims>& t) {
    t.Field("isPlayAnim", &DinoAnims::isPlayAnim)
        .Field("anims", &DinoAnims::anims)
        .Field("attackSnd", &DinoAnims::attackSnd)
        .Field("body", &DinoAnims::body)
        .Field("dest", &DinoAnims::dest)
        .Field("targetDir", &DinoAnims::targetDir)
        .Field("newDir", &DinoAnims::newDir);
}

}  // namespace Quorvane
