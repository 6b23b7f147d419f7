#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/math/Vector.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIDrawList.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class Selectable;
class TypeDescriptor;

// What the UI reads at start-up; a settings asset may hold it (resources/UISettings.json).
struct UISettings {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  ///< File or asset path.
    std::string boldFontPath =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";  ///< File or asset path.
    int quadCapacity = 8192;                                     ///< Quads reserved up front. [Limit: >= 0]
    int floatingFontSize = 72;     ///< Floating message size, units of a 1920 × 1080 screen. [Limit: >= 1]
    float floatingRise = 160.f;    ///< How far a message climbs over its life, same units.
    float floatingDuration = 1.f;  ///< Seconds of real time a message lives. [Limit: > 0]
    Color floatingColor{1.f, 0.86f, 0.25f, 1.f};  ///< Colour at the start; alpha fades to 0.

    static void Describe(TypeInfo<UISettings>& t);
};

// The UI's place in the frame (added at PresentOrder::kUi, after its bridge). At the render step it
// lays out every enabled root canvas and fills the draw list: canvases by sort order then creation
// order, each in hierarchy order (a parent before its children), then the floating messages; then
// it opens the immediate-mode GUI pass, whose quads the OnGUI callbacks append. The list is complete
// once the frame's OnGUI pass is over and stays unchanged until the next render step.
// Headless runs lay out the same way; nothing draws the list.
class UISystem final : public RuntimeModule {
public:
    explicit UISystem(UISettings settings = {});
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem* Current();

    void Render() override;
    void OnSceneUnloading() override;
    // Lays out and fills the draw list now, as the render step does (tools, tests).
    void Layout();

    const UIDrawList& drawList() const { return list; }
    const UISettings& settings() const { return config; }
    // The regular or bold face; an unloaded font (missing file) draws no text.
    Font& font(bool bold) { return bold ? boldFont : regularFont; }
    TextLayout& textLayout() { return layout; }

    // The topmost press-catching graphic under a screen point at the last layout: false when none.
    // `owner` is the selectable it belongs to (itself or the nearest above it), or null.
    bool Raycast(Vector2 screen, Selectable*& owner) const;
    // Every selectable laid out at the last layout, in drawing order.
    const std::vector<Ref<Selectable>>& selectables() const { return laidSelectables; }
    // Counts layouts; a selectable whose laidOutFrame equals it was on screen at the last one.
    int64_t layoutFrame() const { return layoutCount; }

    // Starts a floating message at the screen centre (FloatingText::Show).
    void ShowFloating(std::string_view text);
    int floatingCount() const;

private:
    struct HitTarget {
        Ref<Graphic> graphic;
        Ref<Selectable> owner;
        Vector2 corners[4];
    };
    struct Floating {
        std::string text;
        float age = 0.f;
        bool active = false;
    };
    static constexpr int kMaxFloating = 8;

    void LayoutCanvas(Canvas& canvas);
    // Places `node` (or takes `parent` as its pose when it is a canvas root), draws its graphics,
    // then does the same for its active children.
    void LayoutNode(GameObject& node, const UIPose& parent, Selectable* owner, bool root);
    void DrawFloating();
    bool IsRootCanvas(const Canvas& canvas) const;

    UISettings config;
    Font regularFont;
    Font boldFont;
    TextLayout layout;
    UIDrawList list;
    std::vector<Canvas*> canvasOrder;
    std::vector<HitTarget> hits;
    std::vector<Ref<Selectable>> laidSelectables;
    std::array<Floating, kMaxFloating> floating;
    int64_t layoutCount = 0;

    // Registered classes, compared by pointer so the per-frame walk needs no casts or lookups.
    const TypeDescriptor* rectType = nullptr;
    const TypeDescriptor* canvasType = nullptr;
    const TypeDescriptor* imageType = nullptr;
    const TypeDescriptor* textType = nullptr;
    const TypeDescriptor* buttonType = nullptr;
    const TypeDescriptor* sliderType = nullptr;
    const TypeDescriptor* toggleType = nullptr;
};

}  // namespace Engine
