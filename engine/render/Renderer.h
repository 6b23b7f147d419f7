#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeModule.h"
#include "engine/render/DrawList.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Window.h"

namespace Engine {

class Camera;
class GlBackend;

// How the app starts the renderer (from `--size WxH`, `--fullscreen`, `--headless`).
struct RendererConfig {
    int width = 1280;  ///< Window or headless screen size in pixels. [Limit: >= 1]
    int height = 720;  ///< [Limit: >= 1]
    bool fullscreen = false;
    bool vsync = true;
    bool headless = false;  ///< No window and no GL: nothing is drawn, particles still move.
    std::string title = "Quorvane";
    std::string screenshotFolder = ".";  ///< Where F12 writes screenshot-<frame>.png.
};

// What the last frame drew.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  ///< Every GL draw call, sky, particles and overlay included.
    int64_t triangles = 0;
    int visibleObjects = 0;  ///< Renderers and terrain chunks inside some camera's view.
    int culledObjects = 0;
    int particles = 0;
    int overlayQuads = 0;
};

// The forward renderer as a frame module. Render (step 8) draws every enabled camera in depth
// order: clear, opaque batches, sky, transparent surfaces back to front, particles, debug lines;
// then the overlay passes (UI canvases) add their quads. EndOfFrame draws the overlay (with what
// OnGUI added) and completes the frame; it is shown at the start of the next one, so until then
// SaveScreenshot can read exactly what the player will see.
class Renderer final : public RuntimeModule {
public:
    // Opens the window (unless headless); null with `error` set when that is impossible.
    static std::unique_ptr<Renderer> Create(const RendererConfig& config, std::string& error);
    ~Renderer() override;
    // The renderer created last that is still alive, or null.
    static Renderer* Current();

    bool headless() const { return !gl; }
    Window* window() const { return win.get(); }
    bool quitRequested() const { return win && win->quitRequested(); }

    // Writes the last completed frame as a PNG; false with `error` when headless, before the
    // first frame or when the file cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // The last completed frame, rows from the top, RGBA8.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error);

    // Passes run in ascending `order` after the cameras; the renderer does not own them.
    void AddOverlayPass(IOverlayPass* pass, int order = 0);
    void RemoveOverlayPass(IOverlayPass* pass);
    // Quads for the rest of this frame (the immediate-mode GUI adds here during OnGUI).
    OverlayBatch& overlay() { return overlayBatch; }
    const RenderStats& stats() const { return lastStats; }

    void PollInput() override;
    void Render() override;
    void EndOfFrame() override;
    void OnSceneUnloading() override;

private:
    Renderer() = default;

    struct PassEntry {
        IOverlayPass* pass;
        int order;
    };
    std::unique_ptr<Window> win;
    std::unique_ptr<GlBackend> gl;
    RendererConfig config;
    OverlayBatch overlayBatch;
    std::vector<PassEntry> passes;
    std::vector<Camera*> cameraOrder;
    DrawList drawList;
    RenderStats frameStats;
    RenderStats lastStats;
    bool frameReady = false;
};

}  // namespace Engine
