/*
 * Captures what the game really plays and measures it second by second. The test points OpenAL
 * Soft at a configuration that writes the mix to a file, runs the game under a virtual display,
 * and has ReadWave turn the file into float samples. Loudness and peak are then checked for each
 * whole second after the first.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Capture {
    int rate = 0, channels = 0;
    std::vector<float> samples;  ///< Interleaved, -1..1.
};

// Reads OpenAL Soft's wave writer output: 16-bit PCM or 32-bit float, plain or extensible header.
bool ReadWave(const std::filesystem::path& path, Capture& out) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Bytes are joined low byte first. The cast through uint8_t matters where char is signed, as a
    // byte of 0x80 or more would otherwise spread its sign over the high bits.
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16;
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0)
        return false;
    int bits = 0;
    // The chunks start after the 12 bytes of RIFF, size and form type. Each has a 4-byte name and
    // a 4-byte size, so the format fields below sit 8 bytes further on than in the chunk's own
    // layout.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            out.channels = u16(at + 10);
            out.rate = static_cast<int>(u32(at + 12));
            bits = u16(at + 22);
        } else if (std::memcmp(&b[at], "data", 4) == 0 && bits > 0) {
            // The stated size may run past the end of the file, so the smaller limit wins.
            const size_t end = std::min(b.size(), at + 8 + size);
            for (size_t p = at + 8; p + static_cast<size_t>(bits / 8) <= end;
                 p += static_cast<size_t>(bits / 8)) {
                if (bits == 16) {
                    out.samples.push_back(static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.f);
                } else {
                    const uint32_t raw = u32(p);
                    float f = 0.f;
                    // Copies the bit pattern; a cast would convert the integer's value instead.
                    std::memcpy(&f, &raw, sizeof f);
                    out.samples.push_back(f);
                }
            }
            return out.rate > 0 && out.channels > 0;
        }
        // RIFF pads odd chunks to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1u);
    }
    return false;
}

// A seeded bot run in a window, its mix written by OpenAL Soft's wave writer: once the level has
// loaded, every second carries the sound bed, and nothing reaches clipping. The writer mixes on the
// wall clock, so the game runs on it too: a fixed step outruns it and leaves fewer seconds of sound.
TEST(SoundBedTest, ABotRunHasNoSilentSecondAndNeverClips) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("quorvane_sound_bed_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path wav = dir / "mix.wav";
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the game reads it.
    std::ofstream(dir / "alsoft.conf")
        << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";
    const std::string cmd = "ALSOFT_CONF=" + (dir / "alsoft.conf").string() +
                            " xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(QUORVANE_EXE) +
                            " --size 640x360 --scene 2 --level 1 --autoplay --seed 7 --seconds 7 --prefs " +
                            (dir / "p.sqlite3").string() + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Capture mix;
    ASSERT_TRUE(ReadWave(wav, mix)) << "no wave capture at " << wav;
    // Samples are interleaved, so a second holds rate * channels of them: 48000 Hz in stereo gives
    // 96000. The division below drops an unfinished last second.
    const size_t second = static_cast<size_t>(mix.rate * mix.channels);
    const size_t seconds = mix.samples.size() / second;
    ASSERT_GE(seconds, 5u);
    for (size_t s = 1; s < seconds; ++s) {
        double sum = 0.0;
        float peak = 0.f;
        for (size_t i = s * second; i < (s + 1) * second; ++i) {
            sum += static_cast<double>(mix.samples[i]) * mix.samples[i];
            peak = std::max(peak, std::abs(mix.samples[i]));
        }
        // The 1e-9 keeps the logarithm finite: pure silence comes out at -180 dB. The -55 dB limit
        // is an RMS of about 0.0018.
        const double rmsDb = 20.0 * std::log10(std::sqrt(sum / static_cast<double>(second)) + 1e-9);
        EXPECT_GT(rmsDb, -55.0) << "second " << s << " is silent";
        EXPECT_LT(peak, 0.99f) << "second " << s << " clips";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
