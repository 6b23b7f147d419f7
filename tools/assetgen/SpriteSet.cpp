/*
 * Paints the game's flat 2D pictures in memory and stores each one as a PNG in the output tree.
 * Write runs seven painters in turn; each builds its own images, layers shapes on them from back
 * to front and passes the finished image to Save. The painters share the palette and a few small
 * helpers but no changing state, so none depends on another having run. Decals and particles take
 * their irregular shapes from fixed seeds, which keeps the results repeatable. Only the gun
 * pictures need outside input: the weapon models, matched by position to a table of stats.
 */
#include "tools/assetgen/SpriteSet.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/math/RandomGenerator.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/PngWriter.h"

namespace Assetgen {

namespace {

using Engine::Vector2;
using Engine::Vector3;

// The palette every sprite draws from.
const Vector4 kWhite{0.96f, 0.96f, 0.92f, 1.f};
const Vector4 kAmber{1.f, 0.72f, 0.18f, 1.f};
const Vector4 kRed{0.88f, 0.18f, 0.14f, 1.f};
const Vector4 kGreen{0.36f, 0.82f, 0.38f, 1.f};
// The panel, shadow and radar colours have an alpha below 1, so what lies behind a drawn panel
// still shows through.
const Vector4 kPanel{0.07f, 0.09f, 0.11f, 0.82f};
const Vector4 kShadow{0.f, 0.f, 0.f, 0.45f};
const Vector4 kGold{0.98f, 0.78f, 0.22f, 1.f};
const Vector4 kRadar{0.05f, 0.16f, 0.12f, 0.75f};
const Vector4 kRadarLine{0.35f, 0.95f, 0.6f, 0.55f};

constexpr float kPi = 3.14159265f;

// Encodes the pixels as they stand at the call, so all drawing on the image must be done before
// it.
void Save(OutputTree& out, const std::string& path, const Image& image) {
    out.Write(path, PngWriter::Rgba8(image.width(), image.height(), image.Rgba8()));
}

// Scales the alpha the colour already has instead of replacing it: kRadarLine at 0.55 with a
// factor of 0.6 ends at 0.33.
Vector4 Alpha(Vector4 c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

// A cartridge standing upright, centred at (x, y) with height h.
void Cartridge(Image& im, float x, float y, float h, Vector4 colour) {
    // Y grows downward, so the tip lies at y - h / 2. With h = 36 the case is 10.8 wide and runs
    // from y - 5.4 to y + 18.
    const float w = h * 0.3f;
    im.RoundRect(x - w * 0.5f, y - h * 0.15f, x + w * 0.5f, y + h * 0.5f, w * 0.1f, colour);
    // The tip's base sits 0.01 h below the top of the case; that small overlap keeps a seam from
    // showing between the two shapes.
    im.Polygon({{x - w * 0.5f, y - h * 0.14f}, {x, y - h * 0.5f}, {x + w * 0.5f, y - h * 0.14f}}, colour);
    im.Line(x - w * 0.5f, y + h * 0.36f, x + w * 0.5f, y + h * 0.36f, h * 0.05f, kShadow);
}

// A stroke letter for the compass, in a box of size `s` centred at (x, y).
void Letter(Image& im, char c, float x, float y, float s, Vector4 colour) {
    // Strokes run along a frame 0.6 s wide and 0.8 s high, which leaves room for their thickness
    // inside the box. For s = 20 that is 12 by 16 with strokes 2.8 thick. Only the four compass
    // letters are known; any other character draws nothing.
    const float l = x - s * 0.3f, r = x + s * 0.3f, t = y - s * 0.4f, b = y + s * 0.4f, w = s * 0.14f;
    switch (c) {
        case 'N':
            im.Line(l, b, l, t, w, colour);
            im.Line(l, t, r, b, w, colour);
            im.Line(r, b, r, t, w, colour);
            break;
        case 'E':
            im.Line(l, t, l, b, w, colour);
            im.Line(l, t, r, t, w, colour);
            im.Line(l, y, r * 0.97f + l * 0.03f, y, w, colour);
            im.Line(l, b, r, b, w, colour);
            break;
        case 'W':
            im.Line(l, t, l + s * 0.15f, b, w, colour);
            // The middle peak of the W rises only to y, half the letter's height.
            im.Line(l + s * 0.15f, b, x, y, w, colour);
            im.Line(x, y, r - s * 0.15f, b, w, colour);
            im.Line(r - s * 0.15f, b, r, t, w, colour);
            break;
        case 'S':
            im.Line(r, t, l, t, w, colour);
            im.Line(l, t, l, y, w, colour);
            im.Line(l, y, r, y, w, colour);
            im.Line(r, y, r, b, w, colour);
            im.Line(r, b, l, b, w, colour);
            break;
        default:
            break;
    }
}

void Icons(OutputTree& out) {
    // Gives each drawing function a new 64 x 64 image, so no icon can carry over pixels from the
    // one before.
    auto icon = [&](const std::string& name, const std::function<void(Image&)>& draw) {
        Image im(64, 64);
        draw(im);
        Save(out, "sprites/crosshair/" + name + ".png", im);
    };
    icon("point", [](Image& im) {
        // The dark disc goes first and is 1.5 pixels larger in radius, leaving a rim that sets the
        // white dot off from a bright scene.
        im.Circle(32.f, 32.f, 5.f, kShadow);
        im.Circle(32.f, 32.f, 3.5f, kWhite);
    });
    icon("cancel", [](Image& im) {
        im.Ring(32.f, 32.f, 22.f, 7.f, kRed);
        // The slash ends 21.2 pixels from the centre, close to the ring's radius of 22, so both
        // ends run into the ring.
        im.Line(17.f, 47.f, 47.f, 17.f, 7.f, kRed);
    });
    icon("hand", [](Image& im) {
        im.RoundRect(18.f, 30.f, 46.f, 56.f, 8.f, kWhite);
        // Fingers are 6.5 wide at a spacing of 7, which leaves half-pixel gaps. The outer two
        // start 6 pixels lower, and all four reach down to 38, well into the palm that begins at
        // 30.
        for (int f = 0; f < 4; ++f)
            im.RoundRect(18.f + 7.f * static_cast<float>(f), 10.f + (f == 0 || f == 3 ? 6.f : 0.f),
                         24.5f + 7.f * static_cast<float>(f), 38.f, 3.f, kWhite);
        im.RoundRect(8.f, 32.f, 22.f, 40.f, 4.f, kWhite);
        // The dark lines run down the middle of the gaps: for f = 1 the gap is 24.5 to 25 and the
        // line stands at 24.75.
        for (int f = 1; f < 4; ++f)
            im.Line(18.f + 7.f * static_cast<float>(f) - 0.25f, 22.f,
                    18.f + 7.f * static_cast<float>(f) - 0.25f, 34.f, 1.f, kShadow);
    });
    icon("swap", [](Image& im) {
        // Each shaft runs 2 pixels into its arrowhead, so the two shapes join without a gap.
        im.Line(14.f, 22.f, 46.f, 22.f, 5.f, kWhite);
        im.Polygon({{44.f, 12.f}, {56.f, 22.f}, {44.f, 32.f}}, kWhite);
        im.Line(18.f, 42.f, 50.f, 42.f, 5.f, kAmber);
        im.Polygon({{20.f, 32.f}, {8.f, 42.f}, {20.f, 52.f}}, kAmber);
    });
    icon("ammo", [](Image& im) {
        for (int i = 0; i < 3; ++i)
            Cartridge(im, 20.f + 12.f * static_cast<float>(i), 34.f, 36.f, kAmber);
    });
    icon("health", [](Image& im) {
        // Both white bars come before the red ones. Finishing one bar at a time would lay the
        // second bar's white outline across the first bar's red.
        im.RoundRect(24.f, 10.f, 40.f, 54.f, 3.f, kWhite);
        im.RoundRect(10.f, 24.f, 54.f, 40.f, 3.f, kWhite);
        im.RoundRect(27.f, 13.f, 37.f, 51.f, 2.f, kRed);
        im.RoundRect(13.f, 27.f, 51.f, 37.f, 2.f, kRed);
    });
    Image bar(8, 32);
    bar.RoundRect(1.f, 1.f, 7.f, 31.f, 2.f, kShadow);
    bar.RoundRect(2.f, 2.f, 6.f, 30.f, 1.5f, kWhite);
    Save(out, "sprites/crosshair/bar.png", bar);
    Image marker(64, 64);
    // Four diagonal strokes, at 45 degrees and every 90 degrees after, run from radius 10 to 24
    // and leave the middle open around the aiming point.
    for (int q = 0; q < 4; ++q) {
        const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(q);
        marker.Line(32.f + std::cos(a) * 10.f, 32.f + std::sin(a) * 10.f, 32.f + std::cos(a) * 24.f,
                    32.f + std::sin(a) * 24.f, 4.f, kWhite);
    }
    Save(out, "sprites/crosshair/hit_marker.png", marker);
}

void Hud(OutputTree& out) {
    // Firing modes: rounds side by side; automatic adds a streak behind them.
    const std::array<std::pair<const char*, int>, 4> modes{
        {{"single", 1}, {"double", 2}, {"triple", 3}, {"automatic", 5}}};
    // The 5 for automatic is a marker, not a count of drawn rounds: the loop stops at four, and
    // any value above four adds the streaks. The fourth cartridge ends at x = 61.4, short of the
    // streaks' start at 66.
    for (const auto& [name, rounds] : modes) {
        Image im(96, 48);
        for (int i = 0; i < std::min(rounds, 4); ++i)
            Cartridge(im, 14.f + 14.f * static_cast<float>(i), 24.f, 36.f, kWhite);
        if (rounds > 4) {
            im.Line(66.f, 14.f, 90.f, 14.f, 3.f, kAmber);
            im.Line(66.f, 24.f, 90.f, 24.f, 3.f, kAmber);
            im.Line(66.f, 34.f, 90.f, 34.f, 3.f, kAmber);
        }
        Save(out, std::string("sprites/hud/mode_") + name + ".png", im);
    }
    // Ammunition: pistol round, rifle round, shotgun shell, arrow.
    auto ammo = [&](const std::string& name, const std::function<void(Image&)>& draw) {
        Image im(64, 64);
        draw(im);
        Save(out, "sprites/hud/ammo_" + name + ".png", im);
    };
    ammo("pistol", [](Image& im) { Cartridge(im, 32.f, 34.f, 34.f, kAmber); });
    ammo("assault_rifle", [](Image& im) { Cartridge(im, 32.f, 32.f, 50.f, kAmber); });
    ammo("shotgun", [](Image& im) {
        // The gold base is 2 pixels wider than the red hull on each side and overlaps its lower
        // end by 2, so it reads as a rim.
        im.RoundRect(20.f, 12.f, 44.f, 46.f, 3.f, kRed);
        im.RoundRect(18.f, 44.f, 46.f, 56.f, 2.f, kGold);
    });
    ammo("arrow", [](Image& im) {
        // Shaft, tip and the fins' shared edge all lie on the diagonal x + y = 64; moving one of
        // them alone would bend the arrow.
        im.Line(12.f, 52.f, 48.f, 16.f, 4.f, kWhite);
        im.Polygon({{56.f, 8.f}, {40.f, 14.f}, {50.f, 24.f}}, kWhite);
        im.Polygon({{12.f, 52.f}, {8.f, 42.f}, {18.f, 46.f}}, kRed);
        im.Polygon({{12.f, 52.f}, {22.f, 56.f}, {18.f, 46.f}}, kRed);
    });
    Image back(256, 32);
    back.RoundRect(0.f, 0.f, 256.f, 32.f, 8.f, kPanel);
    Save(out, "sprites/hud/health_bar_back.png", back);
    Image fill(256, 32);
    // The fill covers the whole picture with square corners, while its backing has the same size
    // but rounded ones.
    fill.Gradient(0, 0, 256, 32, Vector4(0.55f, 0.95f, 0.5f, 1.f), Vector4(0.2f, 0.62f, 0.25f, 1.f));
    Save(out, "sprites/hud/health_bar_fill.png", fill);

    // Pain: a red vignette, clear in the middle, and a wedge that points at the source.
    Image pain(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Pixel centres map to -1..1 on both axes, and dividing by 1.414 makes the distance
            // about 1 in the corners.
            const float dx = (static_cast<float>(x) + 0.5f) / 128.f - 1.f,
                        dy = (static_cast<float>(y) + 0.5f) / 128.f - 1.f;
            const float d = std::sqrt(dx * dx + dy * dy) / 1.414f;
            // Nothing shows within a distance of 0.35; beyond it the squared ramp makes a soft
            // start. The middle of an edge has d = 0.707, so a = 0.55 and the alpha is about 0.26,
            // against nearly 0.85 in a corner.
            const float a = std::clamp((d - 0.35f) / 0.65f, 0.f, 1.f);
            pain.At(x, y) = Vector4(0.7f, 0.02f, 0.02f, a * a * 0.85f);
        }
    Save(out, "sprites/hud/pain_overlay.png", pain);
    Image pointer(128, 64);
    // The last point lies above the base line, which notches the wedge into an arrowhead pointing
    // up.
    pointer.Polygon({{8.f, 60.f}, {64.f, 6.f}, {120.f, 60.f}, {64.f, 40.f}}, Alpha(kRed, 0.9f));
    Save(out, "sprites/hud/pain_pointer.png", pointer);
    Image weaponPanel(320, 96);
    weaponPanel.RoundRect(0.f, 0.f, 320.f, 96.f, 14.f, kPanel);
    weaponPanel.Line(14.f, 90.f, 306.f, 90.f, 2.f, Alpha(kAmber, 0.8f));
    Save(out, "sprites/hud/weapon_panel.png", weaponPanel);
}

void Radar(OutputTree& out) {
    Image back(256, 256);
    back.Circle(128.f, 128.f, 126.f, kRadar);
    // The inner rings divide the disc's radius of 126 into thirds. The outer one is drawn at 124
    // instead of 126 so that its line stays on the disc.
    for (float r : {42.f, 84.f, 124.f})
        back.Ring(128.f, 128.f, r, 2.f, kRadarLine);
    back.Line(128.f, 6.f, 128.f, 250.f, 1.5f, Alpha(kRadarLine, 0.6f));
    back.Line(6.f, 128.f, 250.f, 128.f, 1.5f, Alpha(kRadarLine, 0.6f));
    back.Circle(128.f, 128.f, 5.f, kWhite);
    Save(out, "sprites/radar/background.png", back);

    // Drawn 1.3 times the disc's size around it: ticks just outside the disc's rim (radius 97 here) and
    // the letters beyond them, where no tick crosses a letter.
    Image compass(256, 256);
    // Each step is 10 degrees, clockwise from the top, because x uses the sine and y the negative
    // cosine. Every ninth step is a quarter turn, where a letter stands; every third is a longer,
    // thicker tick for 30 degrees. The rim radius of 97 is the disc's 126 divided by 1.3, so
    // changing the disc or that factor means moving the ticks, which start at 100.
    for (int i = 0; i < 36; ++i) {
        if (i % 9 == 0)
            continue;  // A letter stands there.
        const float a = static_cast<float>(i) * kPi / 18.f;
        const float outer = i % 3 == 0 ? 112.f : 108.f;
        compass.Line(128.f + std::sin(a) * 100.f, 128.f - std::cos(a) * 100.f, 128.f + std::sin(a) * outer,
                     128.f - std::cos(a) * outer, i % 3 == 0 ? 2.5f : 1.5f, Alpha(kWhite, 0.85f));
    }
    // North is larger and amber to stand out from the other three. At size 24 it spans y from 4.4
    // to 23.6, still inside the picture.
    Letter(compass, 'N', 128.f, 14.f, 24.f, kAmber);
    Letter(compass, 'E', 242.f, 128.f, 20.f, kWhite);
    Letter(compass, 'S', 128.f, 242.f, 20.f, kWhite);
    Letter(compass, 'W', 14.f, 128.f, 20.f, kWhite);
    Save(out, "sprites/radar/compass.png", compass);

    // The beam is drawn from the radar centre outward (its top-left corner on the centre): bright along
    // its left edge, fading across and along.
    Image beam(64, 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 64; ++x) {
            // Dividing by 63 and 191, the last column and row, makes the fades end exactly at the
            // border. Across, the factor falls to 0, so the right edge vanishes; along, it falls
            // only to 0.4. The left edge therefore goes from alpha 0.7 at the top to 0.28 at the
            // bottom.
            const float across = 1.f - static_cast<float>(x) / 63.f;
            const float along = 1.f - 0.6f * static_cast<float>(y) / 191.f;
            beam.At(x, y) = Vector4(0.45f, 1.f, 0.65f, across * across * along * 0.7f);
        }
    Save(out, "sprites/radar/scanner.png", beam);
    Image blip(16, 16);
    // A faint wide disc under the solid one gives the blip a glow.
    blip.Circle(8.f, 8.f, 7.5f, Alpha(kRed, 0.35f));
    blip.Circle(8.f, 8.f, 4.5f, kRed);
    Save(out, "sprites/radar/blip_enemy.png", blip);
    Image bird(16, 16);
    bird.Polygon({{8.f, 1.f}, {15.f, 14.f}, {1.f, 14.f}}, kAmber);
    Save(out, "sprites/radar/blip_bird.png", bird);
}

void Menu(OutputTree& out) {
    Image lock(64, 64);
    // The shackle is a full ring centred on the body's top edge at y = 26. The body is painted
    // after it and covers the lower half, so this order must stay.
    lock.Ring(32.f, 26.f, 13.f, 6.f, kWhite);
    lock.RoundRect(14.f, 26.f, 50.f, 58.f, 5.f, kGold);
    lock.Circle(32.f, 39.f, 4.f, kPanel);
    lock.RoundRect(30.f, 40.f, 34.f, 50.f, 1.f, kPanel);
    Save(out, "sprites/ui/lock.png", lock);
    Image coin(64, 64);
    coin.Circle(32.f, 32.f, 29.f, Vector4(0.78f, 0.55f, 0.1f, 1.f));
    coin.Circle(32.f, 32.f, 24.f, kGold);
    coin.Ring(32.f, 32.f, 18.f, 2.f, Vector4(0.85f, 0.6f, 0.12f, 1.f));
    coin.Polygon({{32.f, 18.f}, {42.f, 32.f}, {32.f, 46.f}, {22.f, 32.f}}, Vector4(1.f, 0.93f, 0.6f, 1.f));
    Save(out, "sprites/ui/coin.png", coin);
    // The rating dialog's stars: a gold one for a given star, a dim one for the rest.
    std::vector<Vector2> starPoints;
    // Ten corners, 36 degrees apart from the top, alternate between radius 30 and 12.5. The centre
    // is at y = 34 because a star reaches less far down than up: it spans 4 to about 58, nearly
    // even margins in 64 pixels. Both star pictures use the same points, so one can replace the
    // other without a shift.
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * kPi / 5.f;
        const float r = i % 2 == 0 ? 30.f : 12.5f;
        starPoints.push_back({32.f + std::sin(a) * r, 34.f - std::cos(a) * r});
    }
    Image star(64, 64);
    star.Polygon(starPoints, kGold);
    Save(out, "sprites/ui/star.png", star);
    Image starEmpty(64, 64);
    starEmpty.Polygon(starPoints, Alpha(kWhite, 0.25f));
    Save(out, "sprites/ui/star_empty.png", starEmpty);
    auto button = [&](const std::string& name, Vector4 top, Vector4 bottom) {
        Image im(256, 80);
        Image face(256, 80);
        face.Gradient(0, 0, 256, 80, top, bottom);
        // The shadow reaches down to 80 and the face only to 76, so the last 4 rows show as a lip
        // under the button.
        im.RoundRect(2.f, 4.f, 254.f, 80.f, 16.f, kShadow);
        // Clip the gradient to a rounded rectangle by drawing it through a coverage mask.
        Image shape(256, 80);
        shape.RoundRect(0.f, 0.f, 256.f, 76.f, 16.f, Vector4(1.f));
        // The gradient gives the colour at full alpha and the mask alone decides how much of it
        // lands. Where the mask is 0 the shadow stays as it was, and partial values along the
        // rounded corners smooth the edge.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 256; ++x)
                im.Blend(x, y, Vector4(Vector3(face.At(x, y)), 1.f), shape.At(x, y).a);
        im.Line(18.f, 8.f, 238.f, 8.f, 2.f, Vector4(1.f, 1.f, 1.f, 0.35f));
        Save(out, "sprites/ui/" + name + ".png", im);
    };
    button("button", Vector4(1.f, 0.78f, 0.3f, 1.f), Vector4(0.9f, 0.52f, 0.1f, 1.f));
    // The pressed button is darker at the top than at the bottom, the reverse of the normal one,
    // which makes it look pushed in.
    button("button_pressed", Vector4(0.86f, 0.5f, 0.1f, 1.f), Vector4(0.95f, 0.68f, 0.26f, 1.f));
    button("button_dark", Vector4(0.22f, 0.26f, 0.3f, 1.f), Vector4(0.12f, 0.14f, 0.17f, 1.f));
    Image panel(256, 256);
    panel.RoundRect(0.f, 0.f, 256.f, 256.f, 24.f, kPanel);
    panel.Line(24.f, 4.f, 232.f, 4.f, 2.f, Alpha(kAmber, 0.9f));
    Save(out, "sprites/ui/panel.png", panel);
    for (int side = 0; side < 2; ++side) {
        Image arrow(64, 64);
        // The sign d mirrors the triangle about x = 32: for the left arrow the base stands at 46
        // and the tip at 16, for the right one at 18 and 48.
        const float d = side == 0 ? -1.f : 1.f;
        arrow.Polygon({{32.f - 14.f * d, 10.f}, {32.f + 16.f * d, 32.f}, {32.f - 14.f * d, 54.f}}, kWhite);
        Save(out, std::string("sprites/ui/arrow_") + (side == 0 ? "left" : "right") + ".png", arrow);
    }
}

// Decal atlases: 2 x 2 cells of 64 pixels, each a different take on the mark the surface takes.
void Decals(OutputTree& out) {
    struct Kind {
        // Serves as the file name and also selects the drawing style below: "flesh" gets droplets
        // and "metal" a bright ring. Renaming either without changing those comparisons would
        // quietly give it the plain look.
        const char* name;
        // The mark is the dark centre; the rim colours the wider disc around it and the spikes or
        // droplets.
        Vector4 mark, rim;
    };
    const std::array<Kind, 5> kinds{{{"dirt", {0.16f, 0.11f, 0.07f, 0.95f}, {0.42f, 0.32f, 0.22f, 0.7f}},
                                     {"rock", {0.12f, 0.12f, 0.12f, 0.9f}, {0.7f, 0.7f, 0.68f, 0.6f}},
                                     {"wood", {0.12f, 0.07f, 0.03f, 0.95f}, {0.78f, 0.6f, 0.38f, 0.85f}},
                                     {"metal", {0.08f, 0.08f, 0.09f, 0.95f}, {0.82f, 0.84f, 0.86f, 0.8f}},
                                     {"flesh", {0.42f, 0.02f, 0.02f, 0.95f}, {0.62f, 0.05f, 0.04f, 0.8f}}}};
    // Seeds follow the order of the table, 600 for dirt up to 604 for flesh. A new kind inserted
    // before others would shift their seeds and change their pictures; one added at the end leaves
    // them alone.
    uint64_t seed = 600u;
    for (const Kind& kind : kinds) {
        Image im(128, 128);
        Engine::RandomGenerator random(seed++);
        for (int c = 0; c < 4; ++c) {
            // Cell c = 3 is column 1, row 1, centred at (96, 96). One generator runs through all
            // four cells, which is what makes them differ.
            const float cx = 32.f + 64.f * static_cast<float>(c % 2),
                        cy = 32.f + 64.f * static_cast<float>(c / 2);
            const bool flesh = std::string(kind.name) == "flesh";
            const int spikes = flesh ? 9 : 7;
            for (int s = 0; s < spikes; ++s) {
                const float a = random.Range(0.f, 2.f * kPi);
                // A mark must stay within 32 pixels of its cell's centre, or it would show up in
                // the neighbouring cell. Flesh uses that up exactly: a distance of 28 plus a
                // droplet radius of 4.
                const float len = random.Range(flesh ? 12.f : 8.f, flesh ? 28.f : 20.f);
                if (flesh)
                    im.Circle(cx + std::cos(a) * len, cy + std::sin(a) * len, random.Range(1.5f, 4.f),
                              kind.rim);
                else
                    im.Line(cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len, random.Range(1.5f, 3.f),
                            kind.rim);
            }
            // The discs come after the spikes to cover their inner ends. Outside flesh the rim
            // radius is at least 9 and the mark at most 6, so a band of rim colour stays visible;
            // the metal ring at 8 falls in that band.
            im.Circle(cx, cy, flesh ? random.Range(10.f, 14.f) : random.Range(9.f, 12.f), kind.rim);
            im.Circle(cx, cy, flesh ? random.Range(7.f, 10.f) : random.Range(4.f, 6.f), kind.mark);
            if (std::string(kind.name) == "metal")
                im.Ring(cx, cy, 8.f, 1.5f, Vector4(1.f, 1.f, 1.f, 0.5f));
        }
        Save(out, std::string("textures/decals/") + kind.name + ".png", im);
    }
}

void Particles(OutputTree& out) {
    // The soft textures all read the same noise field at the same coordinates, so their lumps sit
    // in the same places and differ only in strength.
    const Noise noise(77u);
    auto soft = [&](const std::string& name, Vector3 colour, float lumpiness, float sharpness) {
        Image im(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / 32.f - 1.f,
                            dy = (static_cast<float>(y) + 0.5f) / 32.f - 1.f;
                // Noise added to the distance from the centre pushes the outline in and out,
                // turning a round spot into a ragged puff. A larger lumpiness makes it more
                // uneven.
                const float d =
                    std::sqrt(dx * dx + dy * dy) +
                    lumpiness * noise.Fractal(static_cast<float>(x) / 10.f, static_cast<float>(y) / 10.f, 3);
                const float a = std::clamp(1.f - d, 0.f, 1.f);
                // The exponent shapes the edge. Where a = 0.5, blood at 0.6 keeps an alpha of 0.66
                // and stays dense, while dust at 1.6 drops to 0.33 and fades softly.
                im.At(x, y) = Vector4(colour * (0.8f + 0.2f * a), std::pow(a, sharpness));
            }
        Save(out, "textures/particles/" + name + ".png", im);
    };
    soft("blood", {0.55f, 0.03f, 0.03f}, 0.35f, 0.6f);
    soft("dust", {0.62f, 0.56f, 0.48f}, 0.25f, 1.6f);
    soft("smoke", {0.35f, 0.35f, 0.36f}, 0.3f, 1.4f);
    Image flash(64, 64);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * kPi / 3.f;
        flash.Line(32.f, 32.f, 32.f + std::cos(a) * 30.f, 32.f + std::sin(a) * 30.f, 5.f,
                   Vector4(1.f, 0.8f, 0.35f, 0.8f));
    }
    // Painted after the six rays to hide the point where they all meet.
    flash.Circle(32.f, 32.f, 12.f, Vector4(1.f, 0.95f, 0.7f, 0.95f));
    Save(out, "textures/particles/muzzle_flash.png", flash);
    Image spark(16, 16);
    spark.Circle(8.f, 8.f, 7.f, Vector4(1.f, 0.7f, 0.2f, 0.5f));
    spark.Circle(8.f, 8.f, 3.f, Vector4(1.f, 0.95f, 0.75f, 1.f));
    Save(out, "textures/particles/spark.png", spark);
}

// Gun descriptions for the shop: the weapon's pickup seen from above, lying on its side, over a panel, with
// bars for damage per hit, rate of fire and magazine size.
void GunPictures(OutputTree& out, const std::vector<const ModelData*>& weapons) {
    // Damage is in points and gets divided by 300, the largest in the table, when drawn. Rate and
    // magazine are already fractions of a full bar and must stay within 0..1.
    struct Stats {
        float damage, rate, magazine;
    };
    // Row g describes weapons[g], so the rows must keep the order in which the caller passes the
    // models.
    const std::array<Stats, 5> stats{{{50.f, 0.5f, 0.f},
                                      {50.f, 0.45f, 0.3f},
                                      {100.f, 0.2f, 0.05f},
                                      {80.f, 1.f, 0.6f},
                                      {300.f, 0.25f, 0.16f}}};
    // Stops at the shorter of the two lists: a sixth weapon would get no picture, and fewer
    // weapons simply give fewer files. The pointers are used unchecked, so none may be null.
    for (size_t g = 0; g < weapons.size() && g < stats.size(); ++g) {
        Image picture(512, 256);
        picture.Gradient(0, 0, 512, 256, Vector4(0.86f, 0.89f, 0.9f, 1.f), Vector4(0.56f, 0.62f, 0.68f, 1.f));
        picture.RoundRect(322.f, 40.f, 502.f, 200.f, 14.f, kPanel);
        picture.Line(16.f, 6.f, 496.f, 6.f, 3.f, kAmber);
        ContactSheet view(1, 1, 300, Vector4(0.f));
        view.Draw(*weapons[g], "", 0.f, 0, 0, 90.f, -90.f);
        // The view is 300 pixels high and the picture 256, so skipping 22 rows keeps the weapon
        // vertically centred. Shifted right by 12, it ends at x = 311, before the panel at 322.
        // The view's background has alpha 0, which lets the gradient show around the weapon.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 300; ++x)
                picture.Blend(x + 12, y, view.image().At(x, y + 22), 1.f);
        const std::array<float, 3> values{stats[g].damage / 300.f, stats[g].rate, stats[g].magazine};
        const std::array<Vector4, 3> colours{kRed, kAmber, kGreen};
        for (size_t b = 0; b < 3; ++b) {
            const float y = 70.f + 48.f * static_cast<float>(b);
            picture.RoundRect(340.f, y, 492.f, y + 18.f, 9.f, Vector4(1.f, 1.f, 1.f, 0.12f));
            // The bar is never narrower than 18, twice its corner radius, so even a value of 0
            // draws a proper round end. A damage of 50 gives 152 * 50 / 300 = 25.3 pixels; a
            // magazine of 0.05 would give 7.6 and is raised to 18.
            picture.RoundRect(340.f, y, 340.f + std::max(18.f, 152.f * values[b]), y + 18.f, 9.f, colours[b]);
        }
        Save(out, "resources/aaa/" + std::to_string(g + 1) + ".png", picture);
    }
}

}  // namespace

// The order of these calls matters only for the order in which files are written. The models are
// read during the call and must stay alive until it returns.
void SpriteSet::Write(OutputTree& out, const std::vector<const ModelData*>& weapons) {
    Icons(out);
    Hud(out);
    Radar(out);
    Menu(out);
    Decals(out);
    Particles(out);
    GunPictures(out, weapons);
}

}  // namespace Assetgen
