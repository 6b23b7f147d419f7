/*
 * Builds small WAV files in memory with Wav and feeds them to the AudioClip decoders, checking the
 * decoded samples on success and the wording of the message on refusal. A failed load gives back
 * an empty result and fills the caller's error string, so the tests look at both. The only path
 * handed to the disk loader is one that does not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/WavBytes.h"

using namespace Engine;
using AudioTest::Wav;

namespace {

TEST(AudioClipTest, WavFormatsDecodeToSixteenBitsWithTheirLength) {
    struct Case {
        int channels, bits, rate, frames;
    };
    for (const Case& c : {Case{1, 8, 8000, 4000}, Case{1, 16, 22050, 22050}, Case{2, 8, 11025, 1000},
                          Case{2, 16, 44100, 11025}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
        std::string error;
        auto clip = AudioClip::FromWav(Wav(c.channels, c.bits, c.rate, c.frames), "tone.wav", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frequency, c.rate);
        EXPECT_EQ(clip->samplesPerChannel(), c.frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
    }
    // 8-bit samples are unsigned around 128.
    std::vector<uint8_t> bytes = Wav(1, 8, 8000, 3);
    // One channel at 8 bits makes each sample one byte, and the data ends the file, so the last
    // three bytes are the three samples. They decode as (byte - 128) * 256: 0 gives -32768, 128
    // gives 0, and 255 gives 127 * 256 = 32512, not 32767.
    bytes[bytes.size() - 3] = 0;
    bytes[bytes.size() - 2] = 128;
    bytes[bytes.size() - 1] = 255;
    std::string error;
    auto clip = AudioClip::FromWav(bytes, "edges.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{-32768, 0, 32512}));
}

TEST(AudioClipTest, BrokenSoundFilesAreRefusedSayingWhy) {
    std::vector<uint8_t> cut = Wav(1, 16, 8000, 100);
    // 100 mono 16-bit frames take 200 data bytes; the header still announces all 200 after 50 are
    // cut off.
    cut.resize(cut.size() - 50);
    std::vector<uint8_t> noData = Wav(1, 16, 8000, 0);
    noData.resize(36);  // Up to the end of the format chunk.
    const std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"cut short", cut, "the \"data\" chunk runs past the end of the file"},
        {"no data", noData, "no data chunk"},
        {"float samples", Wav(1, 32, 8000, 10, 3), "only PCM WAV files are supported (format 3)"},
        {"24 bits", Wav(1, 24, 8000, 10), "24-bit samples"},
        {"surround", Wav(6, 16, 8000, 10), "6 channels"},
        {"no sample rate", Wav(1, 16, 0, 10), "a sample rate of 0 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(c.bytes, "bad.wav", error));
        // The message has to start its reason right after the name passed in, but may go on after
        // the expected text.
        EXPECT_NE(error.find(std::string("bad.wav: ") + c.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(AudioClip::FromOgg(ogg, "bad.ogg", error));
    EXPECT_EQ(error, "bad.ogg: not a readable Ogg Vorbis stream");
    EXPECT_FALSE(AudioClip::LoadFile("/nonexistent/roar.ogg", error));
    EXPECT_EQ(error, "/nonexistent/roar.ogg: cannot be read");
}

}  // namespace
