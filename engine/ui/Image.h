#pragma once

#include <memory>

#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// A picture stretched over its element's rectangle, or a plain colour when it has no sprite.
class Image final : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  ///< Null draws `color` alone.
    bool preserveAspect = false;     ///< Fit the sprite inside the rectangle keeping its proportions.

    static void Describe(TypeInfo<Image>& t);

    void Populate(UIDrawList& out, const UIPose& pose, UISystem& ui) override;
};

}  // namespace Engine
