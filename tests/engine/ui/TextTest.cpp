/*
 * Checks text from line breaking to the glyph quads in the draw list, along with floating messages
 * and fonts that fail to load. Most checks step the fixture and measure the vertices that the UI
 * produced; the line breaking test builds a TextLayout directly on a font atlas. The last test
 * sets up its own Runtime and UISystem, because it needs a UI whose font is bad from the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;

namespace {

using TextTest = UiTest::UiFixture;

UIRect Bounds(const UIDrawList& list, size_t firstVertex, size_t count) {
    // The limits start inside out, so the first vertex sets both. A count of 0 would return a
    // rectangle of negative size.
    Vector2 lo(1e9f), hi(-1e9f);
    for (size_t i = firstVertex; i < firstVertex + count; ++i) {
        lo = glm::min(lo, list.vertices[i].position);
        hi = glm::max(hi, list.vertices[i].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST_F(TextTest, ALabelIsGlyphQuadsOnAnAtlasBakedAtItsScreenSize) {
    UIScreen::Set(1280, 720);
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = AddElement(canvas, "Label");
    rt->sizeDelta = {600, 200};
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "PLAY";
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;
    Step();

    const UIDrawList& list = ui.drawList();
    // PLAY gives one quad per letter, and since the letters share one atlas they fit in a single
    // draw command.
    ASSERT_EQ(list.quadCount(), 4);
    ASSERT_EQ(list.commands.size(), 1u);
    const Texture* atlas = list.commands[0].texture.get();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(ui.font(false).GetAtlas(32)->texture.get(), atlas) << "48 units at scale 2/3 bake at 32 pixels";
    // Four quads of four vertices make 16.
    const UIRect box = Bounds(list, 0, 16);
    EXPECT_NEAR(box.center().x, 640, 2.f);
    EXPECT_NEAR(box.center().y, 360, 4.f);
    EXPECT_GT(box.height, 20.f);
    EXPECT_LT(box.height, 32.f);
    for (const UIVertex& v : list.vertices) {
        EXPECT_EQ(v.position.x, std::round(v.position.x)) << "unrotated glyphs sit on whole pixels";
    }
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWhenWrappingAtBlanks) {
    const Font::Atlas* atlas = ui.font(false).GetAtlas(20);
    ASSERT_NE(atlas, nullptr);
    // The box holds six letters: two words of five do not fit on one line, and the unbroken run of
    // 18 splits into three lines of six.
    const float word = atlas->Find('m').advance * 6;  // about one six-letter word
    struct Case {
        const char* text;
        bool wrap;
        int lines;
    } cases[] = {
        {"mmmmm mmmmm mmmmm", true, 3},
        {"mmmmm mmmmm mmmmm", false, 1},
        {"one\ntwo", false, 2},
        {"mmmmmmmmmmmmmmmmmm", true, 3},  // a word longer than the box breaks inside it
        {"", true, 1},
    };
    TextLayout layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        layout.Build(*atlas, c.text, word, 100, TextAnchor::UpperLeft, c.wrap, 1.f);
        EXPECT_EQ(layout.lineCount(), c.lines);
        if (c.wrap) {
            EXPECT_LE(layout.width(), word);
        }
    }
    // The literal is split after \xff because a hex escape takes in each hex digit that follows,
    // and b is one.
    layout.Build(*atlas,
                 "a\xff"
                 "b",
                 100, 100, TextAnchor::UpperLeft, false, 1.f);
    EXPECT_EQ(layout.glyphs().size(), 3u) << "a broken UTF-8 byte shows as one stand-in glyph";
}

TEST_F(TextTest, FloatingMessagesRiseAndFadeAtTheScreenCentreInRealTime) {
    FloatingText::Show("+200");
    Time::timeScale = 0.f;  // a paused game still lets the message finish
    Step();
    const UIRect first = Bounds(ui.drawList(), 0, ui.drawList().vertices.size());
    // Copied out now, because the draw list holds new contents after the next step.
    const uint8_t alpha0 = ui.drawList().vertices[0].color[3];
    EXPECT_NEAR(first.center().x, 960, 4.f);  // centred by advances, so ink may sit a little off
    EXPECT_NEAR(first.center().y, 540, 6.f);

    Step(30);
    const UIRect half = Bounds(ui.drawList(), 0, ui.drawList().vertices.size());
    // Screen y grows downwards, so a smaller y is higher up.
    EXPECT_LT(half.center().y, first.center().y - 60) << "it rises";
    EXPECT_LT(ui.drawList().vertices[0].color[3], alpha0) << "and fades";
    // This makes 62 steps since the message was shown, by which time it must be gone.
    Step(31);
    EXPECT_EQ(ui.floatingCount(), 0);
    EXPECT_EQ(ui.drawList().quadCount(), 0);
    // The time scale is static and would otherwise stay at 0 for later tests.
    Time::timeScale = 1.f;
}

TEST(TextFontTest, AMissingOrBrokenFontIsReportedAndOnlyTextGoesMissing) {
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {{"/nonexistent/NoSuchFont.ttf", "cannot be read"},
                 {std::string(QUORVANE_TEST_FIXTURES) + "/ui/broken.ttf", "not a TrueType font"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Capturing starts before the UI system is made and added, so that the font error is
        // caught.
        Log::Capture capture;
        Runtime runtime;
        UISettings settings;
        // Both weights get the bad path, so no usable font is left to draw with.
        settings.fontPath = settings.boldFontPath = c.path;
        UISystem ui(settings);
        runtime.AddModule(&ui);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.path + ": " + c.error))
            << capture.Entries().front().text;

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(canvas->transform(), false);
        label->AddComponent<RectTransform>();
        label->AddComponent<Image>();
        label->AddComponent<Text>()->text = "still drawn: the image";
        FloatingText::Show("+200");
        runtime.Frame(1 / 60.f);
        // The one quad is the image; neither the label nor the floating message adds any.
        EXPECT_EQ(ui.drawList().quadCount(), 1);
        // The UI system is destroyed before the runtime at the end of the loop body, so it is
        // taken out while both exist.
        runtime.RemoveModule(&ui);
    }
}

}  // namespace
