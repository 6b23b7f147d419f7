#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// How the game window opens.
struct WindowConfig {
    std::string title = "Quorvane";
    int width = 1280;         ///< Drawable pixels. [Limit: >= 1]
    int height = 720;         ///< [Limit: >= 1]
    bool fullscreen = false;  ///< Desktop-sized borderless fullscreen.
    bool vsync = true;
};

// The SDL window with its OpenGL 3.3 core context. Resizable; F11 toggles fullscreen, F12 asks
// for a screenshot. Every event is handed to the listeners as a pointer to the SDL_Event, so
// the input module reads SDL without this header naming it.
class Window {
public:
    using EventListener = std::function<void(const void* sdlEvent)>;

    // Null with `error` set when there is no display or no suitable OpenGL.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every waiting event, handles the window's own keys and passes each one on.
    void PollEvents();
    // Returns an id for RemoveEventListener.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    void SetFullscreen(bool value);
    bool fullscreen() const { return isFullscreen; }
    void SetVsync(bool value);
    int drawableWidth() const { return drawW; }
    int drawableHeight() const { return drawH; }
    bool quitRequested() const { return quit; }
    // True once after F12 was pressed.
    bool TakeScreenshotRequest();
    void Swap();

private:
    Window() = default;
    void RefreshSize();

    struct Listener {
        int id;
        EventListener call;
    };
    void* window = nullptr;   // SDL_Window*
    void* context = nullptr;  // SDL_GLContext
    std::vector<Listener> listeners;
    int nextListener = 1;
    int drawW = 0;
    int drawH = 0;
    bool isFullscreen = false;
    bool quit = false;
    bool screenshotWanted = false;
};

}  // namespace Engine
