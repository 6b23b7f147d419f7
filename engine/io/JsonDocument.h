#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/reflect/Json.h"

namespace Engine {

// A parsed JSON file (comments allowed) that still knows where each value stood in it, so a
// value that does not fit can be reported as `path:line:column: what is wrong`.
class JsonDocument {
public:
    // Deeper nesting than any file of ours needs is refused before it can exhaust the stack.
    static constexpr int kMaxDepth = 256;
    // Larger files are refused before they are read: no scene or asset comes near this.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    // False with `error` set to "path:line:column: ..." at the first bracket nested deeper than
    // kMaxDepth; strings and comments are skipped. Lets other JSON readers share the limit.
    static bool CheckNesting(std::string_view text, const std::string& path, std::string& error);

    // False with `error` set to "path:line:column: what is wrong".
    bool Parse(std::string text, std::string path, std::string& error);
    bool LoadFile(const std::string& file, std::string& error);

    const Json& root() const { return json; }
    const std::string& path() const { return filePath; }
    // "path:line:column" where a value of this document starts.
    std::string Where(const Json& value) const;
    std::string Describe(const Json& value, std::string_view what) const {
        return Where(value) + ": " + std::string(what);
    }

private:
    std::string LineColumn(size_t offset) const;

    std::string filePath;
    std::string text;
    Json json;
    std::unordered_map<const Json*, size_t> offsets;
};

}  // namespace Engine
