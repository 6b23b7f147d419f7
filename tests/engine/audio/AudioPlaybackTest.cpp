/*
 * Drives an AudioSystem frame by frame through a Runtime and reads back its voices, so playback is
 * judged by gain, position and time instead of by ear. Most tests run the system headless; one
 * hands it a backend that can fail, and the scene tests load clips by asset path from a temporary
 * folder. Sound time is expected to follow the 1/60 s steps given to Frame, not the wall clock.
 * Mixer levels and the listener volume are shared by the whole process, so the playback fixture
 * resets them before each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Registry.h"
#include "tests/engine/audio/WavBytes.h"

using namespace Engine;

namespace {

// The frame count is truncated from seconds * rate: 0.5 s at 8000 Hz gives 4000 frames. A decoding
// failure is recorded but does not end the test, since EXPECT does not return, and the caller then
// gets the null clip.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 8000) {
    std::string error;
    auto clip =
        AudioClip::FromWav(AudioTest::Wav(1, 16, rate, static_cast<int>(seconds * rate)), "tone.wav", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class AudioPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioMixer::Main().ClearVolumes();
        AudioListener::volume = 1.f;
        runtime.AddModule(&audio);
    }
    // The mixer outlives the fixture, so a level left behind would carry over into later tests of
    // the same process.
    void TearDown() override { AudioMixer::Main().ClearVolumes(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.Frame(1 / 60.f);
    }
    // A source without a group still follows the master volume, as the Direct source in the mixer
    // test shows.
    AudioSource* Source(const char* name, AudioMixerGroup* group = nullptr) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->outputAudioMixerGroup = group;
        return s;
    }
    // Returns the first active voice of the source, or null when it has none. A source playing its
    // clip and a one-shot at once holds two voices, so this suits sources with a single sound.
    // Tests look the voice up again after running frames, since it may have ended by then.
    const AudioVoice* VoiceOf(const AudioSource* s) const {
        for (const AudioVoice& v : audio.voices()) {
            if (v.active && v.source.Get() == s)
                return &v;
        }
        return nullptr;
    }

    Runtime runtime;
    AudioSystem audio{AudioSystem::Options{.headless = true}};
};

TEST_F(AudioPlaybackTest, OneShotPlaysForItsLengthThenStops) {
    AudioSource* s = Source("Gun");
    s->transform()->SetPosition(Vector3(1, 2, 3));
    const auto shot = Tone(0.5f);
    s->PlayOneShot(shot, 0.8f);
    // The source counts as playing at once, before any frame has run.
    ASSERT_TRUE(s->isPlaying());
    EXPECT_EQ(std::string(audio.backendName()), "null");
    Frames(29);  // 29/60 s: still short of half a second.
    ASSERT_TRUE(s->isPlaying());
    const AudioVoice* v = VoiceOf(s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->clip, shot);
    EXPECT_TRUE(v->oneShot);
    EXPECT_EQ(v->position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(v->gain, 0.8f);
    EXPECT_NEAR(v->time, 29 / 60.0, 1e-5);
    // Frame 30 would land right on the clip's end, where rounding decides; 31/60 s is clearly past
    // it.
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioPlaybackTest, PitchZeroHoldsAStartedClipUntilThePitchReturns) {
    AudioSource* s = Source("Roar");
    s->clip = Tone(1.f);
    s->pitch = 0.f;  // Game sounds take the time scale as pitch: a paused game.
    s->Play();
    // Two seconds go by, twice the clip's length, without moving the position or ending the sound.
    Frames(120);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    s->pitch = 2.f;
    Frames(15);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f) << "a quarter second at double speed";
    // 31 frames at pitch 2 make 62/60 s of clip time, just past its one second.
    Frames(16);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlaybackTest, MixerVolumesInDecibelsScaleTheirGroupsOnly) {
    AudioMixer& mixer = AudioMixer::Main();
    AudioSource* sfx = Source("Bite", mixer.FindGroup("SFX"));
    AudioSource* music = Source("Music", mixer.FindGroup("Master/Music"));
    AudioSource* direct = Source("Direct");
    for (AudioSource* s : {sfx, music, direct}) {
        s->clip = Tone(2.f);
        // Looped voices stay active through all the cases, which matters because the result of
        // VoiceOf is used below without a null check.
        s->loop = true;
        s->Play();
    }
    struct Case {
        const char* parameter;
        float db;
        float sfx, music, direct;
    };
    // The gain is 10^(dB / 20), so -6.0206 dB gives 0.5 and 0 dB gives 1, while -80 dB, the bottom
    // of the range, counts as silence. The master level reaches every source here, even the one
    // with no group; a group's own level leaves the others at 1.
    const Case cases[] = {
        {"SFXVolume", -80.f, 0.f, 1.f, 1.f},    {"SFXVolume", -6.0206f, 0.5f, 1.f, 1.f},
        {"MusicVolume", -200.f, 1.f, 0.f, 1.f},  // Clamped to -80: silent.
        {"MasterVolume", -80.f, 0.f, 0.f, 0.f}, {"VoiceVolume", 0.f, 1.f, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " " + std::to_string(c.db));
        // Each case sets a single parameter, so the level of the case before has to go first.
        mixer.ClearVolumes();
        ASSERT_TRUE(mixer.SetFloat(c.parameter, c.db));
        // The frame lets the voices take up the new level before their gain is read.
        Frames(1);
        EXPECT_NEAR(VoiceOf(sfx)->gain, c.sfx, 1e-4f);
        EXPECT_NEAR(VoiceOf(music)->gain, c.music, 1e-4f);
        EXPECT_NEAR(VoiceOf(direct)->gain, c.direct, 1e-4f);
    }
    float db = 0.f;
    // MusicVolume was set to -200 in an earlier case; clearing the volumes brought it back to 0
    // dB.
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.f);
    // Unknown names are refused, not added. A group's name is not a parameter either: Music is
    // reached through MusicVolume.
    EXPECT_FALSE(mixer.SetFloat("EffectsVolume", 0.f));
    EXPECT_FALSE(mixer.GetFloat("Music", db));

    mixer.ClearVolumes();
    // The listener volume is a plain factor, not decibels, so 0.25 shows up unchanged in the gain.
    AudioListener::volume = 0.25f;
    Frames(1);
    EXPECT_NEAR(VoiceOf(music)->gain, 0.25f, 1e-6f);
    // TearDown clears only the mixer, so this static has to be put back here.
    AudioListener::volume = 1.f;
}

TEST_F(AudioPlaybackTest, LoopingClipWrapsAndStopEndsEverySoundOfTheSource) {
    AudioSource* s = Source("Engine");
    s->clip = Tone(0.25f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(Tone(5.f));
    Frames(40);  // Two thirds of a second: the loop went round twice.
    ASSERT_TRUE(s->isPlaying());
    // 40/60 s is 0.667 s, and less two rounds of 0.25 s that leaves 0.167 s. The time is that of
    // the looping clip; the one-shot, by then at 0.667 s, does not affect it.
    EXPECT_NEAR(s->time(), std::fmod(40 / 60.0, 0.25), 1e-4);
    // The looping clip and the one-shot each hold a voice, and one Stop ends both.
    EXPECT_EQ(audio.playingCount(), 2);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioPlaybackTest, PlayClipAtPointLeavesATemporarySourceForTheClipsLength) {
    AudioSource* s = AudioSource::PlayClipAtPoint(Tone(0.5f), Vector3(4, 0, -2), 0.5f);
    ASSERT_NE(s, nullptr);
    // The Ref reads empty once the object is destroyed, whereas s would then be a dangling
    // pointer, so only the Ref is looked at after the clip ends.
    const Ref<GameObject> host = s->gameObject();
    const AudioVoice* v = VoiceOf(s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->position, Vector3(4, 0, -2));
    EXPECT_EQ(v->spatialBlend, 1.f);
    EXPECT_FLOAT_EQ(v->gain, 0.5f);
    Frames(29);
    EXPECT_TRUE(host);
    Frames(2);
    EXPECT_FALSE(host) << "destroyed once the clip is over";
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioPlaybackTest, DisabledSourceDoesNotPlayAndDisablingStopsIt) {
    AudioSource* s = Source("Door");
    s->clip = Tone(1.f);
    s->SetEnabled(false);
    // The capture has to exist before Play, or the warning would be missed.
    Log::Capture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source: Door"));
    s->SetEnabled(true);  // playOnAwake starts it.
    EXPECT_TRUE(s->isPlaying());
    // Deactivating the object silences the source just as disabling the component would.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

// A device that can be unplugged.
class UnpluggableBackend final : public AudioBackend {
public:
    // Keeps a pointer to the caller's flag, so a test can pull the plug while the AudioSystem owns
    // the backend. The flag must outlive the backend.
    explicit UnpluggableBackend(bool* plugged) : plugged(plugged) {}
    const char* name() const override { return "unpluggable"; }
    // Playback calls are ignored and no position is ever reported, so the time the test reads has
    // to be kept by the AudioSystem itself.
    void Start(int, const std::shared_ptr<AudioClip>&, float, const VoiceParams&) override {}
    void Update(int, const VoiceParams&) override {}
    void Stop(int) override {}
    bool Healthy() override { return *plugged; }
    bool* plugged;
};

TEST(AudioDeviceTest, LostDeviceFallsBackToTheNullBackendAndPlaybackGoesOn) {
    // Declared before the audio system so that it is destroyed after it.
    bool plugged = true;
    Runtime runtime;
    AudioSystem audio(std::make_unique<UnpluggableBackend>(&plugged), 8);
    runtime.AddModule(&audio);
    auto* s = GameObject::Create("Music")->AddComponent<AudioSource>();
    s->clip = Tone(2.f);
    s->Play();
    runtime.Frame(1 / 60.f);
    EXPECT_EQ(std::string(audio.backendName()), "unpluggable");
    plugged = false;
    Log::Capture log;
    // With the frame already run this makes 60, one second of playback across the switch of
    // backends.
    for (int i = 0; i < 59; ++i)
        runtime.Frame(1 / 60.f);
    EXPECT_EQ(std::string(audio.backendName()), "null");
    // The loss is reported once, not again on each frame that follows.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "(unpluggable) was lost"));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.f, 1e-4f);
}

class AudioSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioComponents(Registry::Global());
        // Clips are kept by path between loads, so one left from an earlier test could hide the
        // file written here.
        AudioClip::UnloadAll();
        std::filesystem::create_directories(assets / "sounds");
        AudioTest::WriteFile((assets / "sounds" / "beep.wav").string(), AudioTest::Wav(1, 16, 8000, 4000));
        // The scene files come from the fixtures root and the sounds from the temporary one, so
        // both are needed to load a scene.
        AssetPaths::SetRoots({QUORVANE_TEST_FIXTURES, assets.string()});
        runtime.AddModule(&audio);
    }
    void TearDown() override {
        // The roots and the loaded clips are process-wide, and both refer to the folder that is
        // about to go.
        AssetPaths::SetRoots({});
        AudioClip::UnloadAll();
        std::filesystem::remove_all(assets);
    }
    // One folder per test process: CTest runs the tests of this fixture side by side.
    const std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("quorvane_audio_assets_" + std::to_string(getpid()));
    Runtime runtime;
    SceneLoader loader{runtime};
    AudioSystem audio{AudioSystem::Options{.headless = true}};
};

TEST_F(AudioSceneTest, SceneNamesClipsByAssetPathAndGroupsByName) {
    ASSERT_TRUE(loader.LoadSceneFileNow("audio/sounds_scene.json"));
    auto* raptor = GameObject::Find("Raptor")->GetComponent<AudioSource>();
    auto* radio = GameObject::Find("Radio")->GetComponent<AudioSource>();
    ASSERT_TRUE(raptor && radio && raptor->clip);
    // This compares shared pointers, so it holds only if both sources share one clip object; equal
    // samples in two clips would not do.
    EXPECT_EQ(raptor->clip, radio->clip) << "one clip, loaded once";
    EXPECT_FLOAT_EQ(raptor->clip->length(), 0.5f);
    EXPECT_EQ(raptor->outputAudioMixerGroup, AudioMixer::Main().FindGroup("SFX"));
    EXPECT_TRUE(raptor->isPlaying()) << "plays on creation";
    EXPECT_FALSE(radio->isPlaying());
    runtime.Frame(1 / 60.f);
    ASSERT_EQ(audio.playingCount(), 1);
    EXPECT_EQ(audio.voices()[0].position, Vector3(0, 0, 10));
}

TEST_F(AudioSceneTest, AMissingOrDamagedSoundPlaysSilenceAndABadFieldFailsTheLoad) {
    // A sound the scene names but cannot read is logged by its path; the scene still loads.
    const std::vector<uint8_t> damage = {'R', 'I', 'F', 'F', 1, 2, 3};
    // The first round has no file at all, the second one that starts like a WAV but ends after
    // seven bytes.
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        if (!damaged)
            std::filesystem::remove(assets / "sounds" / "nothing.wav");
        else
            AudioTest::WriteFile((assets / "sounds" / "nothing.wav").string(), damage);
        // Drops what the previous round loaded for this path, so the file is looked for again.
        AudioClip::UnloadAll();
        Log::Capture log;
        ASSERT_TRUE(loader.LoadSceneFileNow("audio/missing_sound.json"));
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, damaged ? "nothing.wav" : "\"sounds/nothing.wav\" cannot be found"))
            << (log.Entries().empty() ? "" : log.Entries()[0].text);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "it plays silence"));
        const AudioClip* clip = GameObject::Find("Raptor")->GetComponent<AudioSource>()->clip.get();
        ASSERT_NE(clip, nullptr);
        // The source gets a real clip with a length and all-zero samples, so code that reads
        // clip->length() still works.
        EXPECT_GT(clip->length(), 0.f);
        for (int16_t sample : clip->samples)
            ASSERT_EQ(sample, 0);
    }
    Log::Capture log;
    // Unlike an unreadable sound, a wrong field value fails the whole load, and the message gives
    // its line and column in the scene file.
    EXPECT_FALSE(loader.LoadSceneFileNow("audio/bad_group.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad_group.json:3:68: expected a mixer group"));
}

}  // namespace
