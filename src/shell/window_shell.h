#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/renderer.h"
#include "platform/services/runtime.h"
#include "shell/window_fit.h"

namespace shell {

// The desktop window, which plays the device's screen. Its drawable pixels
// when the game starts are the device's full-screen size, so the game fits
// its stage to them and draws at the display's resolution. The stage keeps
// that size for the run, as a phone's screen does: after a resize or a switch
// to or from full screen the composed frame is scaled to the new window,
// centred with its shape kept, and the pointer maps back through the same
// transform. The next start fits the game to the new size.
//
// The frame is copied straight into the window's own surface (X11 shared
// memory): the game composes every frame with cairo already, and a GL
// context would only add a driver's worth of memory to show it.
class WindowShell {
public:
    WindowShell() = default;
    ~WindowShell();
    WindowShell(const WindowShell&) = delete;
    WindowShell& operator=(const WindowShell&) = delete;

    struct Options {
        std::string title;
        Size design{1024, 600};
        std::optional<Size> size;  // none: as large as fits the display
        bool fullscreen = false;
    };

    // Opens the window. False (with `error` set) when there is no display.
    bool open(const Options& options, std::string& error);
    // Makes the window's drawable size the device's screen and the stage's size.
    void attach(platform::Runtime& runtime);
    // Runs until quit. `onFirstFrame` runs once after the first present.
    void run(platform::Runtime& runtime, const std::function<void()>& onFirstFrame = {});
    // Asks the loop to end after the current frame.
    void requestQuit();
    // SDL's milliseconds when the quit was asked for (0: not yet).
    uint64_t quitRequestedAt() const { return quitAt_; }
    // Takes the window off the screen at once; the rest of the exit follows.
    void close();

    bool fullscreen() const;
    // The last size in windowed mode, in window units.
    Size windowedSize() const { return windowed_; }

private:
    void handle(const SDL_Event& e, platform::Runtime& runtime);
    void quit();
    void toggleFullscreen();
    void layout();
    // Draws the stage if it changed and shows it: straight into the window's
    // surface when the frame fills it pixel for pixel, else through the frame
    // buffer, scaled.
    void present(const platform::Stage& stage);
    bool presentDirect(const platform::Stage& stage, SDL_Surface* out);
    void presentScaled(bool frameChanged, SDL_Surface* out);
    void releaseDirect();
    platform::Point toStage(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* frameSurface_ = nullptr;  // over the frame buffer's pixels
    // Only while the frame is scaled: at the window's own size the stage is
    // drawn into the window's surface (one frame of pixels less).
    std::unique_ptr<platform::FrameBuffer> frame_;
    Size frameSize_;                     // the stage's pixels
    cairo_surface_t* direct_ = nullptr;  // over the window surface's pixels
    void* directPixels_ = nullptr;
    uint64_t directRevision_ = 0;
    Size windowed_;
    Size output_;  // the window surface's pixels
    Box picture_;  // where the frame is drawn on it
    double pointToPixel_ = 1;
    bool needsFullPaint_ = true;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    bool handShown_ = false;
    bool quit_ = false;
    bool quitting_ = false;
    uint64_t quitAt_ = 0;
};

}  // namespace shell
