#pragma once

namespace Engine {

class Registry;

// Canvas, RectTransform, Image, Text, Button, Slider, Toggle and EventSystem under those names.
void RegisterUiComponents(Registry& registry);

}  // namespace Engine
