#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// Sound through OpenAL Soft. Every voice's source is made when the device opens.
class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend() = default;
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    // The default output device; false with `error` when there is none.
    bool Open(int voices, std::string& error);
    // A device that renders into memory instead of a sound card (tests listen through Render).
    bool OpenLoopback(int voices, int frequency, std::string& error);
    // Mixes `frames` stereo float frames of a loopback device into `out` (2 × frames values).
    void Render(float* out, int frames);

    const char* name() const override { return loopback ? "openal-loopback" : "openal"; }
    void Start(int voice, const std::shared_ptr<AudioClip>& clip, float time,
               const VoiceParams& params) override;
    void Update(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    bool Healthy() override;

private:
    bool CreateContext(int voices, const int* attributes, std::string& error);
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void Apply(int voice, const VoiceParams& params);
    void Close();

    void* device = nullptr;   ///< ALCdevice*
    void* context = nullptr;  ///< ALCcontext*
    std::vector<unsigned> sources;
    std::vector<bool> held;  ///< Paused at pitch 0.
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned id;
    };
    std::vector<Buffer> buffers;
    uint32_t owner = 0;
    bool loopback = false;
    bool canTellDisconnect = false;
};

}  // namespace Engine
