/*
 * Plays each voice on an OpenAL source made in advance; the voice number indexes both `sources`
 * and `held`. Opening a device leads to CreateContext, which makes the context and the sources.
 * Start then binds the clip's buffer and lets Apply set the parameters and begin playback, while
 * Update only runs Apply again. Sample data is uploaded once per clip and opened context, and the
 * buffer id is remembered on the clip. Close undoes all of this and also runs before every new
 * opening.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Engine {

namespace {
// Starts at 1 because 0 on a clip means that no backend owns its buffer.
uint32_t g_nextOwner = 1;

ALCdevice* Device(void* d) {
    return static_cast<ALCdevice*>(d);
}
}  // namespace

OpenALBackend::~OpenALBackend() {
    Close();
}

namespace {

// The sound libraries print their own lines while they look for a device (a machine without a sound
// card gets a screenful); the one line that counts is ours. ALSOFT_LOGLEVEL set keeps them.
ALCdevice* OpenDeviceQuietly() {
    if (std::getenv("ALSOFT_LOGLEVEL"))
        return alcOpenDevice(nullptr);
    // Text already buffered must reach the real stderr before the descriptor is redirected.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    // Redirects only when both descriptors are valid; otherwise the device opens with its messages
    // showing.
    if (saved >= 0 && sink >= 0)
        dup2(sink, STDERR_FILENO);
    ALCdevice* opened = alcOpenDevice(nullptr);
    if (saved >= 0 && sink >= 0) {
        // Pushes out what the library left in the buffer while stderr still points to the sink.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (sink >= 0)
        close(sink);
    if (saved >= 0)
        close(saved);
    return opened;
}

}  // namespace

bool OpenALBackend::Open(int voices, std::string& error) {
    Close();
    device = OpenDeviceQuietly();
    if (!device) {
        error = "no sound device could be opened";
        return false;
    }
    loopback = false;
    return CreateContext(voices, nullptr, error);
}

bool OpenALBackend::OpenLoopback(int voices, int frequency, std::string& error) {
    Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device";
        return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    device = open ? open(nullptr) : nullptr;
    if (!device) {
        error = "the OpenAL loopback device could not be opened";
        return false;
    }
    loopback = true;
    // Stereo float matches the frames that Render writes; the 0 ends the list.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    return CreateContext(voices, attributes, error);
}

bool OpenALBackend::CreateContext(int voices, const int* attributes, std::string& error) {
    context = alcCreateContext(Device(device), attributes);
    if (!context || !alcMakeContextCurrent(static_cast<ALCcontext*>(context))) {
        error = "the sound device refused a context";
        Close();
        return false;
    }
    // Clears any earlier error, so the check below speaks only for alGenSources.
    alGetError();
    sources.assign(static_cast<size_t>(std::max(voices, 0)), 0);
    held.assign(sources.size(), false);
    alGenSources(static_cast<ALsizei>(sources.size()), sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // No sources were made, so Close must not try to delete these names.
        sources.clear();
        error = "the sound device cannot play " + std::to_string(voices) + " sounds at once";
        Close();
        return false;
    }
    // With the default roll-off of 1 and a reference distance of 1, a sound 4 units away plays at
    // 1/4 of its gain.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    canTellDisconnect = alcIsExtensionPresent(Device(device), "ALC_EXT_disconnect");
    // Each context gets a new number, so buffer ids that clips remember from another context no
    // longer match.
    owner = g_nextOwner++;
    return true;
}

void OpenALBackend::Close() {
    if (context) {
        // The deletions below act on the current context, so it has to be this one. Sources go
        // before buffers, because a buffer still attached to a source can't be deleted.
        alcMakeContextCurrent(static_cast<ALCcontext*>(context));
        if (!sources.empty()) {
            alSourceStopv(static_cast<ALsizei>(sources.size()), sources.data());
            alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        }
        for (Buffer& b : buffers) {
            // The clip may be gone, or another backend may have put its own buffer on it since;
            // that entry is left alone.
            if (auto clip = b.clip.lock(); clip && clip->backendOwner == owner)
                clip->backendBuffer = clip->backendOwner = 0;
            alDeleteBuffers(1, &b.id);
        }
        // A context must not be current when it is destroyed, and it has to go before its device.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context));
    }
    if (device)
        alcCloseDevice(Device(device));
    context = device = nullptr;
    sources.clear();
    held.clear();
    buffers.clear();
}

void OpenALBackend::Render(float* out, int frames) {
    if (!loopback || !device || frames <= 0)
        return;
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(Device(device), "alcRenderSamplesSOFT"));
    if (render)
        render(Device(device), out, frames);
}

// Expects a clip that isn't null, which Start checks. The list holds the clip weakly, so it
// doesn't keep it alive, but the buffer stays until Close.
unsigned OpenALBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (clip->backendOwner == owner && clip->backendBuffer)
        return clip->backendBuffer;
    ALuint id = 0;
    alGenBuffers(1, &id);
    const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 1000 samples of 16 bits make 2000.
    alBufferData(id, format, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->frequency);
    clip->backendBuffer = id;
    clip->backendOwner = owner;
    buffers.push_back({clip, id});
    return id;
}

void OpenALBackend::Apply(int voice, const VoiceParams& p) {
    const ALuint s = sources[static_cast<size_t>(voice)];
    alSourcef(s, AL_GAIN, std::max(p.gain, 0.f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Voices are placed relative to the listener, scaled toward it by the spatial blend, so a flat
    // sound sits on the listener. OpenAL's frame looks down -z, ours down +z.
    const Vector3 at = p.listenerRelative * std::clamp(p.spatialBlend, 0.f, 1.f);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    // At blend 0.5 an offset of (4, 0, 6) shrinks to (2, 0, 3) and is passed as (2, 0, -3). The
    // fall-off uses the shortened distance too, so at blend 0 the sound has its full gain.
    alSource3f(s, AL_POSITION, at.x, at.y, -at.z);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    // OpenAL accepts only pitches above 0, so pitch 0 becomes a pause and AL_PITCH keeps its last
    // value.
    const bool hold = p.pitch <= 0.f;
    if (!hold)
        alSourcef(s, AL_PITCH, p.pitch);
    // Acts only when the state changes, because alSourcePlay on a source that is already playing
    // starts it over.
    if (hold && !held[static_cast<size_t>(voice)]) {
        alSourcePause(s);
    } else if (!hold && held[static_cast<size_t>(voice)]) {
        alSourcePlay(s);
    }
    held[static_cast<size_t>(voice)] = hold;
}

void OpenALBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip, float time,
                          const VoiceParams& p) {
    if (!context || voice < 0 || voice >= static_cast<int>(sources.size()) || !clip)
        return;
    const ALuint s = sources[static_cast<size_t>(voice)];
    // The buffer of a playing source can't be replaced.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    held[static_cast<size_t>(voice)] = true;  // Stopped: Apply starts it unless the pitch is 0.
    // Set after the buffer it refers to; a stopped source takes the offset up when it next plays,
    // even if pitch 0 delays that.
    alSourcef(s, AL_SEC_OFFSET, time);
    Apply(voice, p);
}

void OpenALBackend::Update(int voice, const VoiceParams& p) {
    if (context && voice >= 0 && voice < static_cast<int>(sources.size()))
        Apply(voice, p);
}

void OpenALBackend::Stop(int voice) {
    if (!context || voice < 0 || voice >= static_cast<int>(sources.size()))
        return;
    const ALuint s = sources[static_cast<size_t>(voice)];
    alSourceStop(s);
    // Detaches the buffer, so a finished voice doesn't hold on to it.
    alSourcei(s, AL_BUFFER, 0);
    held[static_cast<size_t>(voice)] = false;
}

bool OpenALBackend::Healthy() {
    // Without the disconnect extension an open device counts as healthy.
    if (!device || !canTellDisconnect)
        return device != nullptr;
    // Starts at 1, so a query that writes nothing reads as connected.
    ALCint connected = 1;
    alcGetIntegerv(Device(device), ALC_CONNECTED, 1, &connected);
    return connected != 0;
}

}  // namespace Engine
