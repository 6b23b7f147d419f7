/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples and shares the clips loaded by
 * asset path. A scene field goes through the cached load, which resolves the path, reads the whole
 * file and picks a decoder by its first bytes. The decoders and the plain file load never touch
 * the cache. Failures come back as null with an error text until they reach the scene field, which
 * puts a silent clip in their place.
 */
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/AssetPaths.h"
#include "engine/reflect/Json.h"

// Debian's libstb carries the decoder's code; only its declarations are needed here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

namespace {

// WAV numbers are little-endian; putting them together byte by byte works on any host and at any
// alignment. Bytes 0x44 0xAC give 0xAC44, or 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxFrequency = 384000;

}  // namespace

// Walks the chunks first and reads the format afterwards, so the two wanted chunks may come in
// either order and unknown ones are skipped. If a chunk is repeated, the last one counts.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, const std::string& name,
                                              std::string& error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
        error = name + ": " + what;
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");

    const uint8_t* fmt = nullptr;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = U32(chunk + 4);
        const size_t body = at + 8;
        // The loop condition ensures body is at most the file size, so this subtraction cannot
        // wrap, whereas adding a huge size to body might. Passing here keeps later reads of the
        // chunk inside the buffer.
        if (size > bytes.size() - body)
            return fail("the \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                        "\" chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return fail("the format chunk is too short");
            fmt = bytes.data() + body;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // A 5-byte chunk moves on by 8 + 5 + 1 = 14 bytes. When the last pad byte is absent, this
        // lands one past the end and the loop simply stops.
        at = body + size + (size & 1);  // Chunks are padded to an even length.
    }
    if (!fmt)
        return fail("no format chunk");
    if (!data)
        return fail("no data chunk");

    uint16_t format = U16(fmt);
    const int channels = U16(fmt + 2);
    const uint32_t frequency = U32(fmt + 4);
    const int bits = U16(fmt + 14);
    // The chunk's size field sits in the 4 bytes before its body. The tag takes bytes 24 and 25,
    // hence at least 26.
    if (format == kFormatExtensible && U32(fmt - 4) >= 26)
        format = U16(fmt + 24);  // The sub-format's tag.
    if (format != kFormatPcm)
        return fail("only PCM WAV files are supported (format " + std::to_string(format) + ")");
    if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels; only mono and stereo are supported");
    if (bits != 8 && bits != 16)
        return fail(std::to_string(bits) + "-bit samples; only 8 and 16 bits are supported");
    if (frequency == 0 || frequency > kMaxFrequency)
        return fail("a sample rate of " + std::to_string(frequency) + " Hz");

    const size_t bytesPerFrame = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, make 2 frames and so 4 samples.
    const size_t frames = dataSize / bytesPerFrame;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->frequency = static_cast<int>(frequency);
    clip->samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            clip->samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
        } else {
            clip->samples[i] = static_cast<int16_t>(U16(data + 2 * i));
        }
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::span<const uint8_t> bytes, const std::string& name,
                                              std::string& error) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        error = name + ": not an Ogg file";
        return nullptr;
    }
    int channels = 0, frequency = 0;
    short* decoded = nullptr;
    // The decoder allocates the buffer with malloc and leaves it to the caller, so each way out
    // below frees it. The result is a count of frames per channel, negative on failure.
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels,
                                                &frequency, &decoded);
    if (frames < 0 || !decoded) {
        std::free(decoded);
        error = name + ": not a readable Ogg Vorbis stream";
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        std::free(decoded);
        error = name + ": " + std::to_string(channels) + " channels; only mono and stereo are supported";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->frequency = frequency;
    clip->samples.assign(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return nullptr;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Everything else, even a file too short to tell, goes to the WAV reader, whose error then
    // describes it.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return FromOgg(bytes, file, error);
    return FromWav(bytes, file, error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath, std::string& error) {
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end())
        return it->second;
    const std::string file = AssetPaths::Resolve(assetPath);
    if (file.empty()) {
        error = "the sound \"" + assetPath + "\" cannot be found under the asset folders";
        return nullptr;
    }
    auto clip = LoadFile(file, error);
    if (!clip)
        return nullptr;
    // The decoder named the clip after the resolved file; shared clips carry the asset path they
    // are cached under.
    clip->name = assetPath;
    cache[assetPath] = clip;
    return clip;
}

void AudioClip::UnloadAll() {
    // Clips still held elsewhere live on, but a later load of the same path makes a new one.
    Cache().clear();
}

bool FieldCodec<std::shared_ptr<AudioClip>>::Load(std::shared_ptr<AudioClip>& out, const Json& j,
                                                  LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Error(j, "expected a sound's asset path (\"sounds/bite.wav\") or null");
        return false;
    }
    std::string error;
    const std::string path = j.get<std::string>();
    out = AudioClip::Load(path, error);
    if (!out) {
        // One bad sound never keeps a level from playing: it plays silence instead, and says so once.
        Log::Error(error + "; it plays silence");
        out = std::make_shared<AudioClip>();
        out->name = path;
        out->channels = 1;
        // A tenth of a second of silence: 4410 samples at the default 44100 Hz.
        out->samples.assign(static_cast<size_t>(out->frequency / 10), int16_t{0});
        Cache()[path] = out;
    }
    return true;
}

}  // namespace Engine
