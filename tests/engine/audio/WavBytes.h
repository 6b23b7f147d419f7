#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Small WAV files written by the tests themselves, so no binary sits in the repository.
namespace AudioTest {

// Writes little-endian values into a buffer sized up front (growing it trips a false
// overflow warning in g++ 12).
struct ByteWriter {
    std::vector<uint8_t>& out;
    size_t at = 0;
    void U8(uint32_t v) { out[at++] = static_cast<uint8_t>(v); }
    void U16(uint32_t v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Tag(const char* t) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(t[i]));
    }
};

// A PCM WAV of a 440 Hz tone; `format` other than 1 writes a header claiming that format.
inline std::vector<uint8_t> Wav(int channels, int bits, int rate, int frames, uint16_t format = 1) {
    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    const size_t dataSize = static_cast<size_t>(frames) * static_cast<size_t>(channels) * bytesPerSample;
    std::vector<uint8_t> out(44 + dataSize, 0);
    ByteWriter w{out};
    w.Tag("RIFF");
    w.U32(static_cast<uint32_t>(36 + dataSize));
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(format);
    w.U16(static_cast<uint32_t>(channels));
    w.U32(static_cast<uint32_t>(rate));
    w.U32(static_cast<uint32_t>(rate * channels * bits / 8));
    w.U16(static_cast<uint32_t>(channels * bits / 8));
    w.U16(static_cast<uint32_t>(bits));
    w.Tag("data");
    w.U32(static_cast<uint32_t>(dataSize));
    for (int f = 0; f < frames; ++f) {
        const double s = rate > 0 ? std::sin(2.0 * 3.14159265358979 * 440.0 * f / rate) * 0.5 : 0.0;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                w.U8(static_cast<uint32_t>(128 + static_cast<int>(s * 127)));
            } else if (bits == 16) {
                w.U16(static_cast<uint16_t>(static_cast<int16_t>(s * 32767)));
            } else {
                w.at += bytesPerSample;  // Other widths only need to be the right size.
            }
        }
    }
    return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace AudioTest
