/*
 * Rebuilds the UI's draw list and hit list from scratch on each Render. Layout sorts the enabled
 * canvases, walks each root canvas's objects depth first and appends quads, hit quads and
 * selectables as it goes; floating messages come next, and the list is then handed to GUI for its
 * own quads. List order is drawing order, so Raycast reads the hits backwards to find the topmost.
 * Raycast answers from the last layout, not from the objects' present positions.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIScreen.h"

namespace Engine {

namespace {

// The system constructed last. A destructor clears it only if it still points to that object, so
// destroying an older system leaves a newer one current.
UISystem* g_current = nullptr;

// Most UI objects carry a handful of graphics at most; more on one object are not drawn.
constexpr int kMaxGraphicsPerObject = 4;

// Tests that the point lies on the same side of all edges by comparing the signs of cross
// products. Either winding works, which matters because a mirrored rectangle reverses it, but the
// quad must be convex. A zero product is skipped, so points on the border count as inside.
bool InsideQuad(const Vector2 c[4], Vector2 p) {
    float sign = 0.f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 e = c[(i + 1) % 4] - c[i];
        const Vector2 d = p - c[i];
        const float cross = e.x * d.y - e.y * d.x;
        if (cross == 0.f)
            continue;
        if (sign == 0.f) {
            sign = cross;
        } else if ((cross > 0.f) != (sign > 0.f)) {
            return false;
        }
    }
    return sign != 0.f;  // a quad without area catches nothing
}

}  // namespace

void UISettings::Describe(TypeInfo<UISettings>& t) {
    t.Field("fontPath", &UISettings::fontPath)
        .Field("boldFontPath", &UISettings::boldFontPath)
        .Field("quadCapacity", &UISettings::quadCapacity)
        .Field("floatingFontSize", &UISettings::floatingFontSize)
        .Field("floatingRise", &UISettings::floatingRise)
        .Field("floatingDuration", &UISettings::floatingDuration)
        .Field("floatingColor", &UISettings::floatingColor);
}

UISystem::UISystem(UISettings settings) : config(std::move(settings)) {
    Registry& registry = Registry::Global();
    // Registration comes before the lookups below, whose descriptors LayoutNode compares against
    // to recognise components.
    RegisterUiComponents(registry);
    rectType = registry.Find(std::type_index(typeid(RectTransform)));
    canvasType = registry.Find(std::type_index(typeid(Canvas)));
    imageType = registry.Find(std::type_index(typeid(Image)));
    textType = registry.Find(std::type_index(typeid(Text)));
    buttonType = registry.Find(std::type_index(typeid(Button)));
    sliderType = registry.Find(std::type_index(typeid(Slider)));
    toggleType = registry.Find(std::type_index(typeid(Toggle)));

    std::string error;
    if (!regularFont.Load(config.fontPath, error))
        Log::Error("UI font: " + error + "; texts will not be drawn");
    if (!boldFont.Load(config.boldFontPath, error)) {
        Log::Error("UI bold font: " + error + "; bold texts will not be drawn");
    }
    // A negative capacity is raised to 0, since Reserve casts it to size_t, where it would become
    // enormous.
    list.Reserve(std::max(config.quadCapacity, 0));
    list.commands.reserve(256);
    hits.reserve(512);
    laidSelectables.reserve(128);
    canvasOrder.reserve(32);
    for (Floating& f : floating)
        f.text.reserve(32);
    g_current = this;
    Runtime::beforeEachOnGUI = &GUI::ResetState;
}

UISystem::~UISystem() {
    // Render gave GUI a pointer to this object's list, so it is taken back before the list is
    // destroyed.
    GUI::BeginPass(nullptr);
    Runtime::beforeEachOnGUI = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

UISystem* UISystem::Current() {
    return g_current;
}

void UISystem::Render() {
    // Messages are drawn before they age, so a new one appears at age 0 for a frame, and one that
    // expires below has already been drawn in this pass.
    Layout();
    const float dt = Time::unscaledDeltaTime;
    for (Floating& f : floating) {
        if (!f.active)
            continue;
        f.age += dt;
        if (f.age >= config.floatingDuration)
            f.active = false;
    }
    // Must follow Layout, which clears the list. Quads added from here on land after the canvases
    // and floating messages, and so on top.
    GUI::BeginPass(&list);
}

void UISystem::OnSceneUnloading() {
    // Empties what Raycast searches, so nothing from the unloading scene can be hit before the
    // next layout.
    hits.clear();
    laidSelectables.clear();
    for (Floating& f : floating)
        f.active = false;
}

void UISystem::Layout() {
    // Raised before any pose is computed, so the stamps written in this pass differ from those of
    // the previous one.
    ++layoutCount;
    list.Clear();
    hits.clear();
    laidSelectables.clear();
    list.screenWidth = UIScreen::width();
    list.screenHeight = UIScreen::height();

    const std::vector<Canvas*>& enabled = Canvas::Enabled();
    // Sorts a copy, leaving the canvases' own list in its order; the member vector reuses its
    // storage.
    canvasOrder.assign(enabled.begin(), enabled.end());
    std::sort(canvasOrder.begin(), canvasOrder.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder)
            return a->sortOrder < b->sortOrder;
        // std::sort does not keep equal elements in order, so the instance ID settles ties and
        // overlapping canvases do not swap between frames.
        return a->gameObject()->GetInstanceID() < b->gameObject()->GetInstanceID();
    });
    for (Canvas* c : canvasOrder) {
        if (c->isActiveAndEnabled() && IsRootCanvas(*c))
            LayoutCanvas(*c);
    }
    DrawFloating();
}

// A canvas below another active canvas is not a root: the outer one's walk already reaches its
// objects, and laying it out separately would draw them twice. Disabled ancestors do not count.
bool UISystem::IsRootCanvas(const Canvas& canvas) const {
    for (const Transform* p = canvas.transform()->parent(); p; p = p->parent()) {
        for (const auto& c : p->gameObject()->components()) {
            if (c->type() == canvasType && static_cast<const Canvas*>(c.get())->isActiveAndEnabled())
                return false;
        }
    }
    return true;
}

void UISystem::LayoutCanvas(Canvas& canvas) {
    const float w = static_cast<float>(list.screenWidth), h = static_cast<float>(list.screenHeight);
    const float s = canvas.ScaleFor(list.screenWidth, list.screenHeight);
    canvas.scale = s;
    canvas.units = {w / s, h / s};
    // Canvas space has its origin at the centre with y up, so the matrix flips y and moves the
    // origin to mid-screen. On a 3840 × 2160 screen with scale 2 the canvas is 1920 × 1080 units,
    // and its top right corner (960, 540) maps to x = 1920 + 960 × 2 = 3840 and y = 1080 - 540 × 2
    // = 0.
    UIPose root;
    root.rect = {-canvas.units.x * 0.5f, -canvas.units.y * 0.5f, canvas.units.x, canvas.units.y};
    root.toScreen = glm::translate(Matrix4x4(1.f), Vector3(w * 0.5f, h * 0.5f, 0.f)) *
                    glm::scale(Matrix4x4(1.f), Vector3(s, -s, 1.f));
    root.frame = layoutCount;
    RectTransform::ComputeCorners(root);
    LayoutNode(*canvas.gameObject(), root, nullptr, true);
}

// Handles one object, then its children, so children draw over their parent and are hit first.
// `owner` is the nearest selectable at or above the node, which is how a press on a button's label
// reaches the button.
void UISystem::LayoutNode(GameObject& node, const UIPose& parent, Selectable* owner, bool root) {
    RectTransform* rect = nullptr;
    Selectable* selectable = nullptr;
    Graphic* graphics[kMaxGraphicsPerObject];
    int graphicCount = 0;
    for (const auto& c : node.components()) {
        // Descriptors are compared for equality, not by inheritance, and each match decides the
        // static_cast below. A new kind of graphic or selectable needs its own branch here.
        const TypeDescriptor* t = c->type();
        if (!t)
            continue;
        Component* p = c.get();
        if (t == rectType) {
            rect = static_cast<RectTransform*>(p);
        } else if (t == imageType || t == textType) {
            if (graphicCount < kMaxGraphicsPerObject) {
                graphics[graphicCount++] = t == imageType ? static_cast<Graphic*>(static_cast<Image*>(p))
                                                          : static_cast<Graphic*>(static_cast<Text*>(p));
            }
        } else if (t == buttonType) {
            selectable = static_cast<Button*>(p);
        } else if (t == sliderType) {
            selectable = static_cast<Slider*>(p);
        } else if (t == toggleType) {
            selectable = static_cast<Toggle*>(p);
        }
    }

    // Objects without a rectangle pass their parent's on unchanged (plain grouping objects).
    const UIPose* pose = &parent;
    if (rect) {
        // The root's rectangle takes the canvas pose as it is; the others compute theirs from the
        // parent's pose.
        if (root) {
            rect->SetPose(parent);
        } else {
            pose = &rect->Layout(parent, layoutCount);
        }
    }

    if (selectable) {
        // Taken over even when the selectable is disabled, so its graphics do not pass presses to
        // a selectable further up.
        owner = selectable;
        if (selectable->isActiveAndEnabled()) {
            // Runs before the graphics here and in the children are visited, so a change it makes
            // to them, such as a toggle's check mark, shows in this same pass.
            selectable->UpdateVisuals();
            const Vector2* c = pose->corners;
            selectable->screenCenter = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
            selectable->laidOutFrame = layoutCount;
            laidSelectables.emplace_back(selectable);
        }
    }
    for (int i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i];
        if (!g->isActiveAndEnabled())
            continue;
        g->Populate(list, *pose, *this);
        if (g->raycastTarget) {
            HitTarget& hit = hits.emplace_back();
            hit.graphic = g;
            hit.owner = owner;
            // Corners are copied, so the hit list does not depend on poses that may change after
            // the layout.
            std::copy(pose->corners, pose->corners + 4, hit.corners);
        }
    }

    const Transform* t = node.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // The object's own flag is enough, since the walk only comes down through active parents.
        if (child->activeSelf())
            LayoutNode(*child, *pose, owner, false);
    }
}

bool UISystem::Raycast(Vector2 screen, Selectable*& owner) const {
    owner = nullptr;
    // Last drawn is topmost, so the search runs from the end; the test before the decrement also
    // copes with an empty list.
    for (size_t i = hits.size(); i-- > 0;) {
        const HitTarget& h = hits[i];
        if (!h.graphic || !InsideQuad(h.corners, screen))
            continue;
        // May be null while the result is still true: a graphic without a selectable blocks
        // whatever lies beneath it.
        owner = h.owner.Get();
        return true;
    }
    return false;
}

void UISystem::ShowFloating(std::string_view text) {
    // The first free slot wins. With all busy at ages 0.2, 0.9 and 0.5, the scan ends on the 0.9
    // one and overwrites it.
    Floating* slot = &floating[0];
    for (Floating& f : floating) {
        if (!f.active) {
            slot = &f;
            break;
        }
        if (f.age > slot->age)
            slot = &f;  // all busy: the oldest gives way
    }
    slot->text.assign(text);
    slot->age = 0.f;
    slot->active = true;
}

int UISystem::floatingCount() const {
    return static_cast<int>(
        std::count_if(floating.begin(), floating.end(), [](const Floating& f) { return f.active; }));
}

void UISystem::DrawFloating() {
    Font& face = boldFont.loaded() ? boldFont : regularFont;
    const float w = static_cast<float>(list.screenWidth), h = static_cast<float>(list.screenHeight);
    // Sized like a canvas matching a 1920 × 1080 reference half by width, half by height.
    const float s = std::exp2(0.5f * (std::log2(w / 1920.f) + std::log2(h / 1080.f)));
    // Keeps the division below defined when the configured duration is zero or negative.
    const float duration = config.floatingDuration > 0.f ? config.floatingDuration : 1.f;
    for (const Floating& f : floating) {
        if (!f.active || f.text.empty())
            continue;
        const Font::Atlas* atlas =
            face.GetAtlas(static_cast<int>(std::lround(static_cast<float>(config.floatingFontSize) * s)));
        // The atlas depends on the face and size, not on the message, so the remaining ones are
        // given up too.
        if (!atlas)
            return;
        // Fraction of the lifetime passed. At 0.5 the message has made 1 - 0.25 = 0.75 of its
        // climb and keeps 1 - 0.25 = 0.75 of its alpha.
        const float t = std::clamp(f.age / duration, 0.f, 1.f);
        const float rise = config.floatingRise * s * (1.f - (1.f - t) * (1.f - t));  // eases out as it climbs
        Color c = config.floatingColor;
        c.a *= 1.f - t * t;  // readable at first, gone at the end
        // A box of zero size with a middle-centre anchor places the glyphs around (0, 0), so
        // adding the origin centres the text there. Screen y runs down, hence the rise is
        // subtracted.
        layout.Build(*atlas, f.text, 0.f, 0.f, TextAnchor::MiddleCenter, false, 1.f);
        const Vector2 origin(std::round(w * 0.5f), std::round(h * 0.5f - rise));
        for (const TextLayout::PlacedGlyph& g : layout.glyphs()) {
            const Vector2 corners[4] = {origin + g.min, origin + Vector2(g.max.x, g.min.y), origin + g.max,
                                        origin + Vector2(g.min.x, g.max.y)};
            list.AddQuad(atlas->texture, corners, g.uvMin, g.uvMax, c);
        }
    }
}

}  // namespace Engine
