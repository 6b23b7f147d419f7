/*
 * Opens the SDL window with its OpenGL context, pumps its events and keeps Screen informed of size
 * and fullscreen state. Open does the whole setup and returns a Window only when both window and
 * context exist. PollEvents then handles quitting, resizing and the function keys itself before
 * passing each event to the listeners. Quit and screenshot requests are only recorded as flags,
 * which the caller reads when it suits the frame.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace Engine {

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::unique_ptr<Window> w(new Window());
    // With high-DPI allowed, the drawable can have more pixels than the window size asked for,
    // which is why RefreshSize queries the drawable.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdl = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!sdl) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->window = sdl;
    SDL_GLContext ctx = SDL_GL_CreateContext(sdl);
    if (!ctx) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // The destructor closes the window.
    }
    w->context = ctx;
    w->isFullscreen = config.fullscreen;
    Screen::SetFullScreen(config.fullscreen);
    // Creating the context also made it current, and the swap interval applies to the current
    // context, so this cannot move further up.
    w->SetVsync(config.vsync);
    w->RefreshSize();
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for. Either may be null here, because Open
    // can give up halfway.
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &drawW, &drawH);
    Screen::SetSize(drawW, drawH);
}

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    RefreshSize();
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored; otherwise holding F11 would flip the mode over and
                // over.
                if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11)
                    SetFullscreen(!isFullscreen);
                if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F12)
                    screenshotWanted = true;
                break;
            default:
                break;
        }
        // Listeners also get the events handled above, F11 and F12 included. The pointer is to a
        // local that the next event overwrites, so a listener must copy whatever it wants to keep.
        for (const Listener& l : listeners)
            l.call(&e);
    }
}

int Window::AddEventListener(EventListener listener) {
    // Ids count up from 1 and are not handed out again after a removal, so a stale id cannot
    // remove a newer listener.
    listeners.push_back({nextListener, std::move(listener)});
    return nextListener++;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

void Window::SetFullscreen(bool value) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window),
                                value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // On failure isFullscreen keeps its old value, so it still matches the window and the next
        // F11 tries the same switch again.
        Log::Warning(std::string("fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    isFullscreen = value;
    Screen::SetFullScreen(value);
    RefreshSize();
}

void Window::SetVsync(bool value) {
    // Adaptive sync first where the driver has it; plain sync otherwise; none when asked.
    if (value) {
        // An interval of -1 asks for adaptive sync; a non-zero result means it is not supported.
        if (SDL_GL_SetSwapInterval(-1) != 0)
            SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

bool Window::TakeScreenshotRequest() {
    // Reading clears the flag, so several presses between two calls yield one screenshot.
    const bool wanted = screenshotWanted;
    screenshotWanted = false;
    return wanted;
}

void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

}  // namespace Engine
