#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "platform/render/renderer.h"
#include "platform/services/runtime.h"

namespace shell {

// The desktop window: an SDL2 window whose pixel size is the device's screen
// size. It feeds SDL's input into the stage, runs the frame loop at the
// stage's frame rate on real time, and presents the frame when it changed.
class WindowShell {
public:
    WindowShell() = default;
    ~WindowShell();
    WindowShell(const WindowShell&) = delete;
    WindowShell& operator=(const WindowShell&) = delete;

    // Opens the window. False (with `error` set) when there is no display.
    bool open(const std::string& title, int width, int height, std::string& error);
    // Runs until quit. `onFirstFrame` runs once after the first present.
    void run(platform::Runtime& runtime, const std::function<void()>& onFirstFrame = {});
    // Asks the loop to end after the current frame.
    void requestQuit() { quit_ = true; }

private:
    void handle(const SDL_Event& e, platform::Runtime& runtime);
    void resize(platform::Runtime& runtime);
    void present(platform::Runtime& runtime);
    platform::Point toStage(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int pixelW_ = 0, pixelH_ = 0;
    int texW_ = 0, texH_ = 0;
    double pointScaleX_ = 1, pointScaleY_ = 1;
    platform::FrameBuffer frame_;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    bool handShown_ = false;
    bool quit_ = false;
};

}  // namespace shell
