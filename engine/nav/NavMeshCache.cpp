/*
 * Returns the navigation mesh for a set of sources, from disk when a matching file exists and from
 * a fresh bake otherwise. LoadOrBuild hashes the input, lets ReadCache try the file named after
 * that hash, and falls back to NavMeshBuilder::Build followed by WriteCache. Trouble with the
 * cache file is logged as a warning and costs a bake at most; only a failed bake makes the call
 * fail.
 */
#include "engine/nav/NavMeshCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"

namespace Engine {

namespace {

// Missing is the normal first run and stays silent; Damaged is logged and makes the outcome
// Rebuilt instead of Built.
enum class ReadResult { Missing, Damaged, Ok };

ReadResult ReadCache(const std::filesystem::path& path, uint64_t hash, NavMeshData& out, std::string& error) {
    std::error_code ec;
    // The overload with an error code doesn't throw; a path that can't be examined counts as
    // missing.
    if (!std::filesystem::is_regular_file(path, ec))
        return ReadResult::Missing;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return ReadResult::Damaged;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    NavMeshData read;
    if (!read.Deserialize(bytes, error))
        return ReadResult::Damaged;
    // The name already carries the hash, but a file may have been copied or renamed, so the hash
    // stored inside decides.
    if (read.sourceHash != hash) {
        error = "holds a mesh of other sources";
        return ReadResult::Damaged;
    }
    out = std::move(read);
    return ReadResult::Ok;
}

// Written beside the target and renamed over it, so a crash never leaves half a file under the real name;
// the temporary name is the process's own, as two games baking at once share the cache folder.
bool WriteCache(const std::filesystem::path& path, const NavMeshData& data, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), ".%ld.tmp", static_cast<long>(getpid()));
    // Same folder as the target, so the rename stays within one file system.
    const std::filesystem::path temp = path.string() + suffix;
    const std::vector<uint8_t> bytes = data.Serialize();
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "write failed";
            file.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is taken first because remove overwrites ec.
        error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

std::string NavMeshCache::FilePath(const std::string& folder, uint64_t sourceHash) {
    char name[32];
    // Sixteen hex digits with leading zeros: hash 255 gives 00000000000000ff.bin.
    std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(sourceHash));
    return (std::filesystem::path(folder) / name).string();
}

bool NavMeshCache::LoadOrBuild(const NavMeshBuildInput& input, const std::string& folder, NavMeshData& out,
                               NavMeshCacheOutcome* outcome) {
    const uint64_t hash = input.Hash();
    // An empty folder name turns the cache off: the empty path skips both reading and writing.
    const std::string path = folder.empty() ? std::string() : FilePath(folder, hash);
    bool damaged = false;
    if (!path.empty()) {
        std::string error;
        switch (ReadCache(path, hash, out, error)) {
            case ReadResult::Ok:
                if (outcome)
                    *outcome = NavMeshCacheOutcome::Loaded;
                return true;
            case ReadResult::Damaged:
                Log::Warning("Navigation cache " + path + " " + error + "; baking again");
                damaged = true;
                break;
            case ReadResult::Missing:
                break;
        }
    }

    std::string error;
    NavMeshData baked;
    if (!NavMeshBuilder::Build(input, baked, error)) {
        Log::Error("Navigation mesh bake failed: " + error);
        if (outcome)
            *outcome = NavMeshCacheOutcome::Failed;
        return false;
    }
    // The mesh is complete at this point, so a failed write is only a warning, and the next run
    // bakes again.
    if (!path.empty() && !WriteCache(path, baked, error)) {
        Log::Warning("Navigation cache " + path + " cannot be written: " + error);
    }
    out = std::move(baked);
    if (outcome)
        *outcome = damaged ? NavMeshCacheOutcome::Rebuilt : NavMeshCacheOutcome::Built;
    return true;
}

}  // namespace Engine
