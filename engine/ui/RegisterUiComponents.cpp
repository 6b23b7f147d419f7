/*
 * Registers the UI components that can be created, each under a fixed name. Graphic and Selectable
 * are absent because they are only bases with protected constructors; their fields come in through
 * the derived types' descriptions.
 */
#include "engine/ui/RegisterUiComponents.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {

void RegisterUiComponents(Registry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
    registry.Register<Toggle>("Toggle");
    registry.Register<EventSystem>("EventSystem");
}

}  // namespace Engine
