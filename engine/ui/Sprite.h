#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/render/Texture.h"

namespace Engine {

// A picture the UI draws: a texture loaded from a PNG asset, shared by every image that shows it.
// Scene files name it by asset path: "sprite": "sprites/crosshair.png" (null for none).
class Sprite {
public:
    std::string path;                  ///< Asset path it was loaded from; empty when made in code.
    std::shared_ptr<Texture> texture;  ///< Never null for a loaded sprite.

    int width() const { return texture ? texture->width : 0; }
    int height() const { return texture ? texture->height : 0; }

    // The sprite of a PNG under the asset roots, loaded once per run; null with `error` set when the
    // file is missing or not a readable image.
    static std::shared_ptr<Sprite> Load(const std::string& assetPath, std::string& error);
    // resources/<path>.png ("aaa/1"); null (and an error in the log) when it cannot be loaded.
    static std::shared_ptr<Sprite> LoadResource(const std::string& path);
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);
    // A w × h picture of one colour (tests, placeholders).
    static std::shared_ptr<Sprite> Solid(int w, int h, Color color);
    // Forgets the loaded sprites (between tests); images holding one keep it.
    static void UnloadAll();
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static bool Load(std::shared_ptr<Sprite>& out, const Json& j, LoadContext& ctx);
    static void Copy(const std::shared_ptr<Sprite>& src, std::shared_ptr<Sprite>& dst, CloneContext&) {
        dst = src;
    }
};

}  // namespace Engine
