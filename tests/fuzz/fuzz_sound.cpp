// Any bytes as a sound file: WAV, or Ogg Vorbis when it starts as one.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    Engine::AudioClip::FromWav(bytes, "fuzz.wav", error);
    Engine::AudioClip::FromOgg(bytes, "fuzz.ogg", error);
    return 0;
}
