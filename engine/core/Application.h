#pragma once

namespace Engine {

// The running application as the game sees it: a quit button asks the frame loop to end after
// this frame; the loop's owner reads the request and clears it when it starts over.
class Application {
public:
    static void Quit() { quitting = true; }
    static bool quitRequested() { return quitting; }
    static void ClearQuit() { quitting = false; }

private:
    static inline bool quitting = false;
};

}  // namespace Engine
