#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace Engine {

// Decoded sound: 16-bit samples, interleaved when stereo. Read from WAV (PCM, 8 or 16 bits, mono or
// stereo) or Ogg Vorbis. Clips named by asset path ("sounds/bite.wav") are loaded once and shared.
class AudioClip {
public:
    std::string name;
    int channels = 1;              ///< [Limit: 1 or 2]
    int frequency = 44100;         ///< Samples a second per channel. [Limit: > 0]
    std::vector<int16_t> samples;  ///< samplesPerChannel × channels values.

    int samplesPerChannel() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float length() const {
        return frequency > 0 ? static_cast<float>(samplesPerChannel()) / static_cast<float>(frequency) : 0.f;
    }

    // Null with `error` saying what is wrong (`name` prefixes it).
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, const std::string& name,
                                              std::string& error);
    static std::shared_ptr<AudioClip> FromOgg(std::span<const uint8_t> bytes, const std::string& name,
                                              std::string& error);
    // A WAV or Ogg file, told apart by its first bytes.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, std::string& error);
    // A clip by asset path, loaded once for the run; null with `error` when it cannot be.
    static std::shared_ptr<AudioClip> Load(const std::string& assetPath, std::string& error);
    static void UnloadAll();  ///< Forgets the loaded clips (between tests).

    // Set by the sound backend that holds a copy of the samples on the device.
    mutable uint32_t backendBuffer = 0;
    mutable uint32_t backendOwner = 0;
};

// A clip field in a scene file is its asset path, or null.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Load(std::shared_ptr<AudioClip>& out, const Json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<AudioClip>& src, std::shared_ptr<AudioClip>& dst, CloneContext&) {
        dst = src;
    }
};

}  // namespace Engine
