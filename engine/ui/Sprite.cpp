/*
 * Turns PNG files into shared sprites and keeps them in one process-wide map, so asking again for
 * the same key returns the same object. Load and LoadResource both look in the map first, then
 * resolve the name to a file and pass it to LoadFile, where new entries are made. FromTexture and
 * Solid build sprites that stay outside the map. The JSON codec goes through Load, so fields
 * naming the same path share one sprite.
 */
#include "engine/ui/Sprite.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/AssetPaths.h"
#include "engine/io/Resources.h"
#include "engine/reflect/Json.h"
#include "engine/render/ImageFile.h"

namespace Engine {

namespace {

std::unordered_map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

std::shared_ptr<Sprite> LoadFile(const std::string& key, const std::string& file, std::string& error) {
    auto texture = std::make_shared<Texture>();
    texture->name = key;
    texture->filter = Texture::Filter::Bilinear;
    texture->wrap = Texture::Wrap::Clamp;
    if (!LoadPng(file, *texture, error))
        return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->path = key;
    sprite->texture = std::move(texture);
    // Reached only once the PNG has decoded, so a failure leaves no entry and the next request
    // tries the file again.
    Cache()[key] = sprite;
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath, std::string& error) {
    if (auto it = Cache().find(assetPath); it != Cache().end())
        return it->second;
    const std::string file = AssetPaths::Resolve(assetPath);
    if (file.empty()) {
        error = assetPath + ": cannot be found under the asset folders";
        return nullptr;
    }
    return LoadFile(assetPath, file, error);
}

std::shared_ptr<Sprite> Sprite::LoadResource(const std::string& path) {
    // The key has the form of a full asset path: "ui/heart" becomes "resources/ui/heart.png". Load
    // given that same string finds the same entry.
    const std::string key = "resources/" + path + ".png";
    if (auto it = Cache().find(key); it != Cache().end())
        return it->second;
    std::string error;
    const std::string file = Resources::FindFile(path, ".png");
    std::shared_ptr<Sprite> sprite;
    if (file.empty()) {
        error = key + ": cannot be found under the asset folders";
    } else {
        sprite = LoadFile(key, file, error);
    }
    if (!sprite)
        Log::Error(error);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Solid(int w, int h, Color color) {
    auto texture = std::make_shared<Texture>();
    // Sizes below 1 are raised to 1, so even Solid(0, 0, c) has a pixel to show.
    texture->Resize(w < 1 ? 1 : w, h < 1 ? 1 : h);
    for (size_t i = 0; i < texture->pixels.size(); i += 4) {
        for (int c = 0; c < 4; ++c) {
            const float v = color[c] < 0.f ? 0.f : (color[c] > 1.f ? 1.f : color[c]);
            // Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
            // The clamp above keeps the result within 0 to 255.
            texture->pixels[i + static_cast<size_t>(c)] = static_cast<uint8_t>(v * 255.f + 0.5f);
        }
    }
    texture->filter = Texture::Filter::Bilinear;
    texture->wrap = Texture::Wrap::Clamp;
    return FromTexture(std::move(texture));
}

void Sprite::UnloadAll() {
    // Drops only the map's own references. A later Load of the same path makes a new object,
    // distinct from one still held elsewhere.
    Cache().clear();
}

bool FieldCodec<std::shared_ptr<Sprite>>::Load(std::shared_ptr<Sprite>& out, const Json& j,
                                               LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        ctx.Error(j, "expected a sprite's asset path (\"sprites/name.png\") or null");
        return false;
    }
    std::string error;
    // Assigned before the check, so a failed load leaves the field null rather than keeping its
    // earlier value.
    out = Sprite::Load(j.get<std::string>(), error);
    if (!out) {
        ctx.Error(j, "sprite " + error);
        return false;
    }
    return true;
}

}  // namespace Engine
