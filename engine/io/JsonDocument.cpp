/*
 * Parses JSON and remembers where values began in the text. Parse first bounds the nesting, then
 * runs a SAX pass that lists start offsets and refuses duplicate keys, then builds the DOM from
 * the same text. A final walk pairs DOM nodes with the listed offsets by counting, so both passes
 * must meet the values in the same order. Where later finds an offset by the node's address.
 */
#include "engine/io/JsonDocument.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace Engine {

namespace {

// Lets the SAX pass know how far the lexer has read when each value arrives.
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator() = default;
    TrackingIterator(const char* p, const char* base, size_t* furthest)
        : p(p), base(base), furthest(furthest) {}
    // Reading a character is what moves the mark. The parser works on copies of the iterator, so
    // they share it through a pointer.
    reference operator*() const {
        size_t at = static_cast<size_t>(p - base);
        if (at > *furthest)
            *furthest = at;
        return *p;
    }
    TrackingIterator& operator++() {
        ++p;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator t = *this;
        ++p;
        return t;
    }
    bool operator==(const TrackingIterator& o) const { return p == o.p; }
    bool operator!=(const TrackingIterator& o) const { return p != o.p; }

private:
    const char* p = nullptr;
    const char* base = nullptr;
    size_t* furthest = nullptr;
};

// Skips what may stand between two tokens: blanks, separators and comments.
size_t SkipFiller(const std::string& text, size_t i) {
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':') {
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops at the newline, which the next round skips as a blank.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// Records where every value starts, in document order, and catches duplicate keys.
// The lexer has read at most one character past the previous token when the next event comes,
// so a value starts at the first non-filler character after that point.
struct PositionSax {
    const size_t* furthest = nullptr;
    const std::string* text = nullptr;
    // Offset of the furthest character read at the previous event.
    size_t lastEnd = 0;
    bool atStart = true;
    std::vector<size_t> positions;
    std::vector<std::set<std::string>> keys;
    bool failed = false;
    size_t errorAt = 0;
    std::string error;

    bool Value() {
        // In {"a": 12} the brace is at 0. After the key, lastEnd is 3, its closing quote, so the
        // search starts at 4, skips the colon and the blank and records 6 for the number. For the
        // first value nothing has been read yet, so it starts at 0.
        positions.push_back(SkipFiller(*text, atStart ? 0 : lastEnd + 1));
        return Mark();
    }
    bool Mark() {
        lastEnd = *furthest;
        atStart = false;
        return true;
    }
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(std::size_t) {
        // Open objects have a key set apiece, so a name may recur in a nested or sibling object,
        // just not within one.
        keys.emplace_back();
        return Value();
    }
    bool end_object() {
        keys.pop_back();
        return Mark();
    }
    bool start_array(std::size_t) { return Value(); }
    bool end_array() { return Mark(); }
    bool key(std::string& k) {
        // Returning false stops the parse. Had it gone on, the DOM would keep one value where two
        // offsets were listed, and later pairs would shift.
        if (!keys.back().insert(k).second) {
            failed = true;
            errorAt = *furthest;
            error = "duplicate key \"" + k + "\"";
            return false;
        }
        return Mark();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        failed = true;
        // The parser counts characters read, so one less is the offset of the last of them.
        errorAt = position > 0 ? position - 1 : 0;
        // A string token is reported where it closes; point at where it opens.
        if (errorAt < text->size() && (*text)[errorAt] == '"') {
            // Walks back to the nearest quote without a backslash before it. In {"a" "b"} the
            // error falls on offset 7, where "b" closes, and moves to 5, where it opens.
            size_t open = errorAt;
            while (open > 0 && !((*text)[open - 1] == '"' && (open < 2 || (*text)[open - 2] != '\\')))
                --open;
            if (open > 0)
                errorAt = open - 1;
        }
        std::string what = ex.what();
        // nlohmann writes "... parse error at line L, column C: detail"; keep the detail.
        size_t column = what.find("column ");
        size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
        error = colon == std::string::npos ? what : what.substr(colon + 2);
        return false;
    }
};

}  // namespace

// A flat scan without recursion, run before the recursive walk in Parse. It judges depth alone;
// unbalanced brackets and other syntax errors are left to the parser.
bool JsonDocument::CheckNesting(std::string_view text, const std::string& path, std::string& error) {
    int depth = 0;
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (c == '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string and brackets inside are not counted.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
        } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
            const size_t end = text[i + 1] == '/' ? text.find('\n', i) : text.find("*/", i + 2);
            // Newlines inside a block comment still count, or later line numbers would fall
            // behind.
            for (const size_t stop = end == std::string_view::npos ? text.size() : end; i < stop; ++i) {
                if (text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            }
            // The outer loop adds one more step. For a block comment i moves to the closing slash;
            // for a line comment it steps back, so the newline is met again and counted.
            if (end != std::string_view::npos && text[end] == '*')
                ++i;
            else
                --i;
        } else if (c == '[' || c == '{') {
            // The count rises before the test, so 256 levels pass and the 257th bracket is
            // refused.
            if (++depth > kMaxDepth) {
                error = path + ":" + std::to_string(line) + ":" + std::to_string(i - lineStart + 1) +
                        ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool JsonDocument::LoadFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ":1:1: cannot be read";
        return false;
    }
    // Read no further than the limit, so a device or a pipe named as a file cannot run on for ever.
    std::string content;
    char chunk[1 << 16];
    // The last, short read sets the fail state yet still has a count above zero, so its bytes are
    // kept and the next round ends the loop. Content may pass the limit by less than one chunk,
    // which is how the check below tells a file that is too large from one of exactly 16 MB.
    while (content.size() <= kMaxFileBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        content.append(chunk, static_cast<size_t>(in.gcount()));
    if (content.size() > kMaxFileBytes) {
        error = file + ":1:1: is larger than the " + std::to_string(kMaxFileBytes >> 20) +
                " MB a JSON file may be";
        return false;
    }
    return Parse(std::move(content), file, error);
}

bool JsonDocument::Parse(std::string source, std::string path, std::string& error) {
    filePath = std::move(path);
    text = std::move(source);
    // The keys are addresses of nodes in the old DOM, so they must go with it.
    offsets.clear();
    json = Json();
    if (!CheckNesting(text, filePath, error))
        return false;

    size_t furthest = 0;
    PositionSax sax;
    sax.furthest = &furthest;
    sax.text = &text;
    const char* b = text.data();
    TrackingIterator first(b, b, &furthest), last(b + text.size(), b, &furthest);
    // The two flags demand that the whole text is one value and allow comments. The result is read
    // from sax.failed, which covers duplicate keys as well as syntax errors.
    Json::sax_parse(first, last, &sax, nlohmann::detail::input_format_t::json, true, true);
    if (sax.failed) {
        error = LineColumn(sax.errorAt) + ": " + sax.error;
        return false;
    }
    // Exceptions are turned off here, so a failure comes back as a discarded value.
    json = Json::parse(text, nullptr, false, true);
    if (json.is_discarded()) {
        error = LineColumn(0) + ": not valid JSON";
        return false;
    }
    // The DOM walked in document order meets values in the order the SAX pass saw them.
    size_t next = 0;
    // A container takes its offset before its children, just as the SAX pass lists it at its
    // opening bracket. This needs Json to iterate keys in file order; sorted keys would get each
    // other's offsets.
    auto walk = [&](auto& self, const Json& v) -> void {
        if (next < sax.positions.size())
            offsets[&v] = sax.positions[next];
        ++next;
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it)
                self(self, it.value());
        } else if (v.is_array()) {
            for (const Json& e : v)
                self(self, e);
        }
    };
    walk(walk, json);
    return true;
}

// Both numbers start at 1: for offset 4 in "{", newline, two blanks and "x", the result is 2:3.
// Columns count bytes, so a multi-byte UTF-8 character takes several.
std::string JsonDocument::LineColumn(size_t offset) const {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return filePath + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// Works by address, so the value must be a node of this document; a copy is not found and yields
// 1:1.
std::string JsonDocument::Where(const Json& value) const {
    auto it = offsets.find(&value);
    return LineColumn(it == offsets.end() ? 0 : it->second);
}

}  // namespace Engine
