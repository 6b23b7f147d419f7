/*
 * Plays one looping source through the real OpenAL backend, rendered into memory, and measures the
 * peak of the mix. Each change to volume or pitch reaches the device through a runtime frame, and
 * a Render call then produces the sound. After a change that should silence the source, one block
 * is thrown away before measuring, because the fade is still in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/WavBytes.h"

using namespace Engine;

namespace {

// OpenAL Soft mixes into memory here, so the real backend is heard without a sound card.
TEST(OpenALLoopbackTest, RealBackendSoundsAndAnSfxGroupAtMinus80DbIsSilent) {
    auto device = std::make_unique<OpenALBackend>();
    std::string error;
    // Without loopback support in the installed library the test is skipped, not failed.
    if (!device->OpenLoopback(8, 48000, error))
        GTEST_SKIP() << error;
    // Ownership moves into the AudioSystem below; this pointer stays usable only while the system
    // keeps the backend.
    OpenALBackend* al = device.get();
    AudioMixer::Main().ClearVolumes();
    AudioListener::volume = 1.f;
    Runtime runtime;
    AudioSystem audio(std::move(device), 8);
    runtime.AddModule(&audio);
    EXPECT_EQ(std::string(audio.backendName()), "openal-loopback");

    GameObject::Create("Camera")->AddComponent<AudioListener>();
    auto* s = GameObject::Create("Raptor")->AddComponent<AudioSource>();
    s->transform()->SetPosition(Vector3(0, 0, 3));
    s->spatialBlend = 1.f;
    s->outputAudioMixerGroup = AudioMixer::Main().FindGroup("SFX");
    // The clip is mono because OpenAL places only mono buffers in space.
    s->clip = AudioClip::FromWav(AudioTest::Wav(1, 16, 48000, 48000), "tone.wav", error);
    ASSERT_TRUE(s->clip) << error;
    s->loop = true;
    s->Play();

    // Two channels of 4800 frames, a tenth of a second at 48000 Hz.
    std::vector<float> mix(2 * 4800);
    auto peak = [&] {
        al->Render(mix.data(), 4800);
        float p = 0.f;
        for (float v : mix)
            p = std::max(p, std::fabs(v));
        return p;
    };
    runtime.Frame(1 / 60.f);
    EXPECT_GT(peak(), 0.02f);

    ASSERT_TRUE(AudioMixer::Main().SetFloat("SFXVolume", -80.f));
    runtime.Frame(1 / 60.f);
    peak();  // The mixer fades gain changes over a few milliseconds.
    EXPECT_EQ(peak(), 0.f);

    AudioMixer::Main().ClearVolumes();
    s->pitch = 0.f;  // Held: a paused source renders nothing.
    runtime.Frame(1 / 60.f);
    peak();
    EXPECT_EQ(peak(), 0.f);
    s->pitch = 1.f;
    runtime.Frame(1 / 60.f);
    // Silence alone could also mean a stopped source; hearing it again shows that it was only
    // held.
    EXPECT_GT(peak(), 0.02f);
}

}  // namespace
