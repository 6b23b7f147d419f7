/*
 * Runs the drawing part of each frame, with a window and OpenGL or headless. PollInput shows the
 * previous frame and reads events, Render draws the cameras and collects overlay quads, and
 * EndOfFrame draws those quads and completes the image. The flag frameReady links the steps:
 * EndOfFrame sets it, PollInput clears it after the swap, and ReadPixels works only while it is
 * set.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace Engine {

namespace {
Renderer* g_current = nullptr;
}

std::unique_ptr<Renderer> Renderer::Create(const RendererConfig& config, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->config = config;
    r->cameraOrder.reserve(16);
    r->passes.reserve(8);
    if (config.headless) {
        Screen::SetSize(config.width, config.height);
        Screen::SetFullScreen(false);
    } else {
        WindowConfig wc;
        wc.title = config.title;
        wc.width = config.width;
        wc.height = config.height;
        wc.fullscreen = config.fullscreen;
        wc.vsync = config.vsync;
        // The window comes first because the GL backend needs its context.
        r->win = Window::Open(wc, error);
        if (!r->win)
            return nullptr;
        r->gl = std::make_unique<GlBackend>();
        if (!r->gl->Init(error))
            return nullptr;
    }
    // Set only after every step succeeded, so a failed Create leaves the current renderer as it
    // was.
    g_current = r.get();
    return r;
}

Renderer::~Renderer() {
    if (g_current == this)
        g_current = nullptr;
    gl.reset();  // GL objects go before the context does.
    win.reset();
}

Renderer* Renderer::Current() {
    return g_current;
}

void Renderer::AddOverlayPass(IOverlayPass* pass, int order) {
    // Adding a pass again moves it to the new order instead of running it twice.
    RemoveOverlayPass(pass);
    passes.push_back({pass, order});
    // A stable sort keeps passes of equal order in the sequence they were added.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
}

void Renderer::RemoveOverlayPass(IOverlayPass* pass) {
    std::erase_if(passes, [pass](const PassEntry& e) { return e.pass == pass; });
}

void Renderer::PollInput() {
    if (!win)
        return;
    // The previous frame is shown only now, so it could be read back after Frame() returned.
    if (frameReady) {
        win->Swap();
        frameReady = false;
    }
    win->PollEvents();
}

void Renderer::Render() {
    // Headless runs still call the passes, so their code behaves as usual; EndOfFrame throws the
    // quads away.
    if (!gl) {
        for (const PassEntry& e : passes)
            e.pass->DrawOverlay(overlayBatch);
        return;
    }
    gl->BeginFrame(win->drawableWidth(), win->drawableHeight(), frameStats);
    // Sorts a copy, since the slots stored in the cameras must keep matching the RenderWorld list.
    cameraOrder.assign(RenderWorld::Get().cameras.begin(), RenderWorld::Get().cameras.end());
    std::sort(cameraOrder.begin(), cameraOrder.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth)
            return a->depth < b->depth;
        // Equal depths fall back to the instance ID, which keeps the draw order steady between
        // frames.
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (const Camera* c : cameraOrder)
        gl->DrawCamera(*c, drawList, frameStats);
    for (const PassEntry& e : passes)
        e.pass->DrawOverlay(overlayBatch);
}

void Renderer::EndOfFrame() {
    if (gl) {
        gl->DrawOverlay(overlayBatch, frameStats);
        gl->EndFrame();
        // Copied after the overlay is drawn, so stats() describes a whole frame and not one in
        // progress.
        lastStats = frameStats;
        frameReady = true;
        if (win->TakeScreenshotRequest()) {
            std::string error;
            std::error_code ec;
            // The error code keeps this from throwing.
            std::filesystem::create_directories(config.screenshotFolder, ec);
            const std::string path =
                config.screenshotFolder + "/screenshot-" + std::to_string(Time::frameCount) + ".png";
            if (SaveScreenshot(path, error)) {
                Log::Info("screenshot written to " + path);
            } else {
                Log::Error(error);
            }
        }
    }
    // Clearing also happens headless, or the quads would pile up frame after frame.
    overlayBatch.Clear();
    DebugDraw::EndFrame(Time::time);
}

void Renderer::OnSceneUnloading() {
    overlayBatch.Clear();
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) {
    if (!gl) {
        error = "the headless renderer draws no pixels";
        return false;
    }
    if (!frameReady) {
        error = "no frame has been drawn yet";
        return false;
    }
    if (!gl->ReadPixels(rgba, width, height)) {
        error = "reading the frame back from OpenGL failed";
        return false;
    }
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h, error)) {
        // Puts the path in front of the reason ReadPixels gave.
        error = "screenshot " + path + ": " + error;
        return false;
    }
    return WritePng(path, w, h, pixels.data(), error);
}

}  // namespace Engine
