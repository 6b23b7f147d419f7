#pragma once

namespace Engine {

class Registry;

// Makes AudioSource and AudioListener known to scene files.
void RegisterAudioComponents(Registry& registry);

}  // namespace Engine
