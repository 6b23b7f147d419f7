// One frame of the audio system with every voice busy (null backend: the state work alone).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

// Each source loops one shared buffer of 80,000 zero samples, so a voice does not run out however
// many iterations are timed. The voice limit equals the number of sources, which lets all of them
// play together. The "voices" counter is read after the loop, so a run in which some sources were
// not playing shows up in the result.
void BM_AudioFrame(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    Engine::Runtime runtime;
    Engine::AudioSystem audio(Engine::AudioSystem::Options{.headless = true, .maxVoices = voices});
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->frequency = 8000;
    clip->samples.assign(8000 * 10, 0);
    for (int i = 0; i < voices; ++i) {
        auto* s = Engine::GameObject::Create("Source")->AddComponent<Engine::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1.f;
        s->outputAudioMixerGroup = Engine::AudioMixer::Main().FindGroup("SFX");
        s->Play();
    }
    Engine::Time::unscaledDeltaTime = 1 / 60.f;
    for (auto _ : state)
        audio.AfterUpdate(1 / 60.f);
    state.counters["voices"] = audio.playingCount();
}
BENCHMARK(BM_AudioFrame)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
