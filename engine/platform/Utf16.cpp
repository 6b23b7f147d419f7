/*
 * Converts between UTF-8, UTF-16 and Java's modified UTF-8 one code point or unit at a time.
 * FromUtf8 validates while decoding, and ToUtf8 joins surrogate pairs; both put U+FFFD in place of
 * what they cannot read. ToModifiedUtf8 leaves surrogates apart and shares AppendUtf8 with ToUtf8.
 */
#include "engine/platform/Utf16.h"

namespace Engine {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Above U+FFFF the value less 0x10000 is split into two 10-bit halves: U+1F600 leaves 0xF600,
// giving D83D and DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// U+20AC falls in the three-byte range and becomes E2 82 AC. Surrogate values are encoded without
// complaint, which ToModifiedUtf8 relies on, so ToUtf8 has to filter them first.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view utf8) {
    std::u16string out;
    // No input gives more units than it has bytes: four bytes make at most two units.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int trailing = 0;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            cp = lead & 0x07;
        } else {
            // Stray continuation bytes land here, as do C0 and C1, which could only start overlong
            // forms, and F5 and above, which exceed U+10FFFF.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Narrowing the second byte's range is what rules out overlong forms, surrogates and > U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
        size_t next = i + 1;
        int read = 0;
        for (; read < trailing && next < utf8.size(); ++read, ++next) {
            const auto byte = static_cast<unsigned char>(utf8[next]);
            // Only the first trailing byte has the narrowed range; later ones take the full 80 to
            // BF.
            if (byte < (read == 0 ? low : 0x80) || byte > (read == 0 ? high : 0xBF))
                break;
            cp = (cp << 6) | (byte & 0x3F);
        }
        // For E2 82 41 the loop stops at 41, so the result is one U+FFFD followed by "A".
        i = next;
        if (read < trailing) {
            // The valid start of a cut sequence counts as one bad character; the byte that broke it is read
            // anew.
            out.push_back(kReplacement);
            continue;
        }
        AppendUtf16(out, cp);
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra step of `i` then
            // passes over the low half.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string Utf16::ToModifiedUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (const char16_t u : utf16) {
        if (u == 0) {
            out.push_back(static_cast<char>(0xC0));
            out.push_back(static_cast<char>(0x80));
        } else {
            // Surrogates are encoded one by one, which is exactly the modified form.
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace Engine
