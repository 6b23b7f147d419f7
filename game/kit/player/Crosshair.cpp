/*
 * Drives the on-screen crosshair: a centre point that can turn into an icon, four bars around it
 * and a separate hit marker. Setup has to run first, because it publishes the object through
 * m_Instance and finds the images that the static methods paint. Until then those methods return
 * without drawing anything. Colour, icon, visibility and spread are set by separate calls, and the
 * last colour type is remembered so that the point can be repainted after an icon.
 */
#include "game/kit/player/Crosshair.h"

#include "engine/core/GameObject.h"
#include "engine/core/RefField.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/kit/input/KitLinks.h"
#include "game/kit/player/HudElements.h"

namespace Gunline {

namespace {
// An unset transform gives null, so a crosshair with some parts left out still works; the users of
// these images check each one.
Engine::Image* ImageOn(const Engine::Ref<Engine::RectTransform>& rt) {
    return rt ? rt->gameObject()->GetComponent<Engine::Image>() : nullptr;
}
void Show(const Engine::Ref<Engine::RectTransform>& rt, bool value) {
    if (rt)
        rt->gameObject()->SetActive(value);
}
}  // namespace

void Crosshair::Setup() {
    // Has to come before SetColor below, which reaches the images through this pointer.
    m_Instance = this;
    pointImg = ImageOn(pointRT);
    upImg = ImageOn(upRT);
    downImg = ImageOn(downRT);
    leftImg = ImageOn(leftRT);
    rightImg = ImageOn(rightRT);
    if (pointImg)
        pointImg->sprite = pointIcon;
    // Alpha 0 keeps the hit marker invisible until a visible colour is set.
    SetDamageIndicatorColor(Engine::Color(0, 0, 0, 0));
    SetColor(ECrosshairColor::Normal);
}

void Crosshair::SetColor(ECrosshairColor type) {
    // Stored before the instance check, so the choice is kept even with no crosshair;
    // SetPointSprite reads it later.
    currentColorType = type;
    Crosshair* c = m_Instance;
    if (!c)
        return;
    const Engine::Color color = type == ECrosshairColor::Damager ? c->damagerColor : c->normalColor;
    for (Engine::Image* img :
         {c->rightImg.Get(), c->leftImg.Get(), c->downImg.Get(), c->upImg.Get(), c->pointImg.Get()}) {
        if (img)
            img->color = color;
    }
}

void Crosshair::SetPointSprite(ECrosshairMode mode) {
    Crosshair* c = m_Instance;
    if (!c)
        return;
    Engine::RectTransform* point = c->pointRT.Get();
    if (mode == ECrosshairMode::Point || mode == ECrosshairMode::None) {
        // None keeps the point's object active but shrinks it to 0 by 0, while Point draws it at 2
        // by 2.
        const float size = mode == ECrosshairMode::Point ? 2.f : 0.f;
        if (point)
            point->sizeDelta = Engine::Vector2(size, size);
        // This branch shows no bars itself: those hidden by an icon need a later SetActive call.
        if (IWeaponsManager* weapons = KitLinks::weapons.Get())
            weapons->UpdateHud(true);
    } else {
        if (point)
            point->sizeDelta = Engine::Vector2(64.f, 64.f);
        // An icon stands alone, so the four bars are hidden while it shows.
        SetActive(ECrosshairView::OnlyPoint);
    }
    Engine::Image* img = c->pointImg.Get();
    // Size and visibility are already applied here; only the sprite and tint need the image.
    if (!img)
        return;
    switch (mode) {
        case ECrosshairMode::None:
        case ECrosshairMode::Point:
            img->sprite = c->pointIcon;
            break;
        case ECrosshairMode::Cancel:
            img->sprite = c->cancelIcon;
            break;
        case ECrosshairMode::Hand:
            img->sprite = c->handIcon;
            break;
        case ECrosshairMode::Swap:
            img->sprite = c->swapIcon;
            break;
        case ECrosshairMode::Ammo:
            img->sprite = c->ammoIcon;
            break;
        case ECrosshairMode::Health:
            img->sprite = c->healthIcon;
            break;
    }
    // A pickup icon shows in its own colours (a red cross stays red); the point takes the
    // crosshair's colour again.
    const bool icon = mode != ECrosshairMode::Point && mode != ECrosshairMode::None;
    // The tint comes from the remembered type, not from the image's present colour, since an icon
    // will have painted the image white.
    const Engine::Color tint =
        currentColorType == ECrosshairColor::Damager ? c->damagerColor : c->normalColor;
    img->color = icon ? Engine::Color(1.f, 1.f, 1.f, 1.f) : tint;
}

void Crosshair::SetActive(ECrosshairView view) {
    Crosshair* c = m_Instance;
    if (!c)
        return;
    // None matches neither test, so it hides all five parts.
    const bool point = view == ECrosshairView::OnlyPoint || view == ECrosshairView::All;
    const bool cross = view == ECrosshairView::OnlyCross || view == ECrosshairView::All;
    Show(c->pointRT, point);
    Show(c->upRT, cross);
    Show(c->downRT, cross);
    Show(c->leftRT, cross);
    Show(c->rightRT, cross);
}

void Crosshair::UpdatePosition(float spread) {
    Crosshair* c = m_Instance;
    // Nothing is moved while the HUD is inactive; the bars keep their last place until the next
    // call with it active.
    if (!c || !HudElements::isActive())
        return;
    // Spread is the full gap between opposite bars, so each takes half: 40 puts the upper bar at y
    // 20, the lower at -20, and the side bars at x -20 and 20.
    const float s = spread / 2.f;
    if (c->upRT)
        c->upRT->SetAnchoredPosition3D(Engine::Vector3(0, s, 0));
    if (c->downRT)
        c->downRT->SetAnchoredPosition3D(Engine::Vector3(0, -s, 0));
    if (c->leftRT)
        c->leftRT->SetAnchoredPosition3D(Engine::Vector3(-s, 0, 0));
    if (c->rightRT)
        c->rightRT->SetAnchoredPosition3D(Engine::Vector3(s, 0, 0));
}

void Crosshair::SetDamageIndicatorColor(Engine::Color c) {
    if (Engine::Image* img = damageIndicator.Get())
        img->color = c;
}

// The point and bar images are not registered, because Setup finds them from the registered
// transforms.
void Crosshair::Describe(Engine::TypeInfo<Crosshair>& t) {
    t.Field("normalColor", &Crosshair::normalColor)
        .Field("damagerColor", &Crosshair::damagerColor)
        .Field("onDamageColor", &Crosshair::onDamageColor)
        .Field("pointIcon", &Crosshair::pointIcon)
        .Field("cancelIcon", &Crosshair::cancelIcon)
        .Field("handIcon", &Crosshair::handIcon)
        .Field("swapIcon", &Crosshair::swapIcon)
        .Field("ammoIcon", &Crosshair::ammoIcon)
        .Field("healthIcon", &Crosshair::healthIcon)
        .Field("pointRT", &Crosshair::pointRT)
        .Field("upRT", &Crosshair::upRT)
        .Field("downRT", &Crosshair::downRT)
        .Field("leftRT", &Crosshair::leftRT)
        .Field("rightRT", &Crosshair::rightRT)
        .Field("damageIndicator", &Crosshair::damageIndicator);
}

}  // namespace Gunline
