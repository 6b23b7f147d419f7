#pragma once

#include <string>

#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

// A label in the UI font (regular or bold), baked at the pixel size it shows at so it stays crisp.
// Unlike images, texts do not catch presses unless asked to.
class Text final : public Graphic {
public:
    std::string text;                              ///< UTF-8; "\n" starts a line.
    int fontSize = 14;                             ///< Em size in canvas units. [Limit: >= 1]
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< Where the block sits in the rectangle.
    bool wrap = true;                              ///< Break lines at blanks to fit the rectangle's width.
    bool bold = false;                             ///< The bold face of the UI font.
    float lineSpacing = 1.f;                       ///< Multiplies the font's line height. [Limit: > 0]

    Text() { raycastTarget = false; }
    static void Describe(TypeInfo<Text>& t);

    void Populate(UIDrawList& out, const UIPose& pose, UISystem& ui) override;
};

}  // namespace Engine
