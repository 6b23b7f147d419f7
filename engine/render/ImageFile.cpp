#include "engine/render/ImageFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The project's one copy of the stb image reader and writer.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
// The game ships PNG only; every other decoder is one more way for a hostile file to read past its buffer.
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine {

namespace {

// Larger images are refused rather than risking a huge allocation from a hostile header.
constexpr int kMaxSide = 16384;
// At most 64 MB of decoded pixels: far above any texture of ours, far below what a header may claim.
constexpr int64_t kMaxPixels = int64_t{4096} * 4096;
// Larger files are refused before they are read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;

// Every chunk must fit in the file: the decoder sizes its buffers by a chunk's own length, so one
// claiming gigabytes would be allocated before the short file let it down.
bool ChunksFit(const uint8_t* bytes, size_t size) {
    size_t at = 8;
    while (at + 12 <= size) {
        const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
        if (length > size - at - 12)
            return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + size_t{length};
    }
    return at == size;
}

bool Decode(const uint8_t* bytes, size_t size, Texture& out, std::string& error, const std::string& what) {
    if (!bytes || size == 0) {
        error = what + ": the image is empty";
        return false;
    }
    if (size > static_cast<size_t>(INT_MAX)) {
        error = what + ": the image is too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
        error = what + ": not a PNG image";
        return false;
    }
    if (!ChunksFit(bytes, size)) {
        error = what + ": a PNG chunk runs past the end of the file";
        return false;
    }
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        error = what + ": not a readable image (" + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t{w} * h > kMaxPixels) {
        error = what + ": image size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        error = what + ": cannot decode the image (" + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    out.MarkChanged();
    stbi_image_free(pixels);
    return true;
}

void AppendToVector(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
}

}  // namespace

bool LoadPng(const std::string& path, Texture& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": not a file";
        return false;
    }
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        error = path + ": larger than the " + std::to_string(kMaxFileBytes >> 20) + " MB an image may be";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return Decode(bytes.data(), bytes.size(), out, error, path);
}

bool DecodeImage(const uint8_t* bytes, size_t size, Texture& out, std::string& error) {
    return Decode(bytes, size, out, error, "embedded image");
}

bool WritePng(const std::string& path, int w, int h, const uint8_t* rgba, std::string& error) {
    if (!rgba || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = path + ": no pixels to write (size " + std::to_string(w) + "x" + std::to_string(h) + ")";
        return false;
    }
    // Encode to memory first so a failed write never leaves half a file behind under the name.
    std::vector<uint8_t> encoded;
    if (!stbi_write_png_to_func(AppendToVector, &encoded, w, h, 4, rgba, w * 4)) {
        error = path + ": the PNG encoder failed";
        return false;
    }
    const std::string temp = path + ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = path + ": cannot be written";
            return false;
        }
        file.write(reinterpret_cast<const char*>(encoded.data()),
                   static_cast<std::streamsize>(encoded.size()));
        if (!file) {
            error = path + ": writing failed";
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": cannot be written (" + std::strerror(errno) + ")";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace Engine
