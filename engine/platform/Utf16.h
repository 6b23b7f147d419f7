#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Text conversions between the game's UTF-8 and Java's UTF-16 strings, exact for every character.
class Utf16 {
public:
    // Each malformed UTF-8 sequence (overlong, surrogate, beyond U+10FFFF, cut short) becomes one U+FFFD.
    static std::u16string FromUtf8(std::string_view utf8);
    // An unpaired surrogate becomes U+FFFD; everything else, U+0000 included, is kept.
    static std::string ToUtf8(std::u16string_view utf16);
    // Java's modified UTF-8, which JNI wants for class, method and field names: U+0000 as C0 80, and
    // characters above U+FFFF as two three-byte surrogates.
    static std::string ToModifiedUtf8(std::u16string_view utf16);
};

}  // namespace Engine
