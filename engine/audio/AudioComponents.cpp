/*
 * Registers each audio component under the same string as its class name, in the registry the
 * caller supplies.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"

namespace Engine {

void RegisterAudioComponents(Registry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

}  // namespace Engine
