/*
 * Puts generated files on disk under one root folder, recording the path on success and only the
 * first message on failure.
 */
#include "tools/assetgen/OutputTree.h"

#include <filesystem>
#include <fstream>

namespace Assetgen {

bool OutputTree::Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path full = std::filesystem::path(rootDir) / path;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked once, after close, because a failed open, write or final flush all leave the stream
    // in a failed state.
    if (!out) {
        if (firstError.empty())
            firstError = "cannot write " + full.string();
        return false;
    }
    files.push_back(path);
    return true;
}

bool OutputTree::Write(const std::string& path, const std::string& text) {
    return Write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace Assetgen
