/*
 * Checks the conversions between UTF-8, UTF-16 and the modified UTF-8 that JNI uses, both for
 * valid text and for input that cannot be represented.
 */
#include "engine/platform/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::Utf16;

struct DecodeCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// A malformed sequence gives one U+FFFD for its longest valid beginning. F0 9F A6 before "x" is a
// proper start and becomes one, with "x" kept. ED cannot be followed by A0, so ED A0 80 falls
// apart into three.
TEST(Utf16Test, DecodesUtf8AndReplacesEachMalformedSequence) {
    const DecodeCase cases[] = {
        {"ascii", "ADShowAward", u"ADShowAward"},
        {"two bytes", "J\xC3\xA4ger", u"J\u00e4ger"},
        {"three bytes", "\xE6\x81\x90\xE9\xBE\x8D", u"\u6050\u9f8d"},
        {"four bytes become a surrogate pair", "\xF0\x9F\xA6\x96", u"\xD83E\xDD96"},
        {"NUL is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"overlong NUL", "\xC0\x80", u"\xFFFD\xFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"cut short before ASCII", "\xF0\x9F\xA6x", u"\xFFFDx"},
        {"cut short at the end", "ok\xE6\x81", u"ok\xFFFD"},
        {"stray continuation and invalid byte", "\x80\xFF", u"\xFFFD\xFFFD"},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(Utf16::FromUtf8(c.utf8), c.utf16) << c.name;
    }
}

TEST(Utf16Test, EncodingGivesBackValidUtf8Exactly) {
    for (const std::string& text :
         {std::string("ADShowAward"), std::string("J\xC3\xA4ger \xF0\x9F\xA6\x96 \xE6\x81\x90"),
          std::string("a\0b", 3), std::string()}) {
        EXPECT_EQ(Utf16::ToUtf8(Utf16::FromUtf8(text)), text);
    }
    // A surrogate without its partner has no UTF-8 form, so both become EF BF BD and the "x"
    // between them survives.
    EXPECT_EQ(Utf16::ToUtf8(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

// Each surrogate is encoded separately in three bytes: D83E gives ED A0 BE and DD96 gives ED B6
// 96. NUL becomes C0 80, so the result contains no zero byte.
TEST(Utf16Test, ModifiedUtf8SplitsSupplementaryCharactersAndEscapesNul) {
    EXPECT_EQ(Utf16::ToModifiedUtf8(u"YinSiZhengCe"), "YinSiZhengCe");
    EXPECT_EQ(Utf16::ToModifiedUtf8(std::u16string(u"\0", 1)), "\xC0\x80");
    EXPECT_EQ(Utf16::ToModifiedUtf8(u"\u00e4\xD83E\xDD96"), "\xC3\xA4\xED\xA0\xBE\xED\xB6\x96");
}

}  // namespace
