#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Assetgen {

// The folder the generator writes into; remembers every file in the order written, and the first error.
class OutputTree {
public:
    explicit OutputTree(std::string root) : rootDir(std::move(root)) {}

    /// Writes `bytes` at `path` (relative, '/'-separated), making folders as needed; false on failure.
    bool Write(const std::string& path, const std::vector<uint8_t>& bytes);
    bool Write(const std::string& path, const std::string& text);

    const std::vector<std::string>& written() const { return files; }
    const std::string& error() const { return firstError; }

private:
    std::string rootDir;
    std::vector<std::string> files;
    std::string firstError;
};

}  // namespace Assetgen
