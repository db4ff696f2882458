#include "shell/window_shell.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "platform/art/svg_vector.h"
#include "platform/display/event.h"
#include "platform/display/shape.h"
#include "platform/services/device.h"
#include "platform/services/lifecycle.h"

namespace shell {

using namespace platform;

namespace {

uint32_t keyCodeOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint32_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint32_t>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key::F1 + static_cast<uint32_t>(k - SDLK_F1);
    switch (k) {
        case SDLK_BACKSPACE:
            return Key::BACKSPACE;
        case SDLK_TAB:
            return Key::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::ENTER;
        case SDLK_ESCAPE:
            return Key::ESCAPE;
        case SDLK_SPACE:
            return Key::SPACE;
        case SDLK_PAGEUP:
            return Key::PAGE_UP;
        case SDLK_PAGEDOWN:
            return Key::PAGE_DOWN;
        case SDLK_END:
            return Key::END;
        case SDLK_HOME:
            return Key::HOME;
        case SDLK_LEFT:
            return Key::LEFT;
        case SDLK_UP:
            return Key::UP;
        case SDLK_RIGHT:
            return Key::RIGHT;
        case SDLK_DOWN:
            return Key::DOWN;
        case SDLK_DELETE:
            return Key::DELETE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::CONTROL;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return Key::MENU;
        case SDLK_AC_BACK:
            return Key::BACK;
        default:
            return 0;
    }
}

double displayDpi(SDL_Window* w) {
    float ddpi = 0;
    int index = SDL_GetWindowDisplayIndex(w);
    if (index >= 0 && SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 96;
}

}  // namespace

WindowShell::~WindowShell() {
    close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowShell::close() {
    releaseDirect();
    if (frameSurface_) SDL_FreeSurface(frameSurface_);
    frameSurface_ = nullptr;
    frame_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (arrow_) SDL_FreeCursor(arrow_);
    if (hand_) SDL_FreeCursor(hand_);
    arrow_ = hand_ = nullptr;
}

bool WindowShell::open(const Options& options, std::string& error) {
    // Without a display server SDL would fall back to a driver that draws
    // nowhere; a driver asked for by name is the user's choice.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (!chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // On X11 the window's surface is shared memory that the X server shows
    // as it is; left to itself SDL would put a GL texture (and a whole GL
    // driver) between the two. The environment variable still wins.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);

    SDL_Rect usable{0, 0, options.design.width, options.design.height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const Box area{usable.x, usable.y, usable.w, usable.h};
    windowed_ = openingSize(area, options.size, options.design);
    const Box at = centredIn(area, windowed_);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, windowed_.width, windowed_.height, flags);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, std::min(256, windowed_.width), std::min(150, windowed_.height));
    SDL_PumpEvents();
    if (!SDL_GetWindowSurface(window_)) {
        error = SDL_GetError();
        return false;
    }
    layout();
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_StartTextInput();
    return true;
}

bool WindowShell::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowShell::attach(Runtime& rt) {
    layout();
    Device::setScreenSize(output_.width, output_.height);
    Device::setDpi(displayDpi(window_));
    rt.stage()->setSize(output_.width, output_.height);
    frameSize_ = output_;
    picture_ = {0, 0, output_.width, output_.height};
}

void WindowShell::layout() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    output_ = {surface->w, surface->h};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    pointToPixel_ = w > 0 ? double(surface->w) / w : 1;
    if (!fullscreen() && w > 0 && h > 0) windowed_ = {w, h};
    needsFullPaint_ = true;
}

void WindowShell::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    layout();
}

Point WindowShell::toStage(int x, int y) const {
    const PointD p = outputToFrame(picture_, frameSize_, x * pointToPixel_, y * pointToPixel_);
    return {p.x, p.y};
}

void WindowShell::present(const Stage& stage) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out) return;
    if (out->w != output_.width || out->h != output_.height) layout();
    frameSize_ = {std::max(1, stage.stageWidth()), std::max(1, stage.stageHeight())};
    if (presentDirect(stage, out)) return;
    releaseDirect();
    if (!frame_) frame_ = std::make_unique<FrameBuffer>();
    presentScaled(frame_->render(stage), out);
}

bool WindowShell::presentDirect(const Stage& stage, SDL_Surface* out) {
    // ARGB32 and SDL's XRGB8888 share one layout; the stage's background is opaque.
    const Uint32 format = out->format->format;
    if (out->w != frameSize_.width || out->h != frameSize_.height || SDL_MUSTLOCK(out) || !out->pixels ||
        (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) || out->pitch % 4 != 0)
        return false;
    if (direct_ && directPixels_ != out->pixels) releaseDirect();
    if (!direct_) {
        direct_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(out->pixels),
                                                      CAIRO_FORMAT_ARGB32, out->w, out->h, out->pitch);
        if (cairo_surface_status(direct_) != CAIRO_STATUS_SUCCESS) {
            releaseDirect();
            return false;
        }
        directPixels_ = out->pixels;
        directRevision_ = 0;
        // The scaled path's buffers are not needed at this size.
        if (frameSurface_) SDL_FreeSurface(frameSurface_);
        frameSurface_ = nullptr;
        frame_.reset();
    }
    const uint64_t revision = displayRevision();
    if (revision == directRevision_ && !needsFullPaint_) return true;
    if (revision != directRevision_) {
        Renderer::renderStage(stage, direct_);
        cairo_surface_flush(direct_);
        directRevision_ = revision;
    }
    picture_ = {0, 0, out->w, out->h};
    SDL_UpdateWindowSurface(window_);
    needsFullPaint_ = false;
    return true;
}

void WindowShell::releaseDirect() {
    if (direct_) cairo_surface_destroy(direct_);
    direct_ = nullptr;
    directPixels_ = nullptr;
}

void WindowShell::presentScaled(bool frameChanged, SDL_Surface* out) {
    if (!frame_->pixels()) return;
    if (!frameChanged && !needsFullPaint_) return;
    // The frame buffer's pixels, seen as an SDL surface without a copy. ARGB32
    // and SDL's XRGB8888 share one layout; the stage's background is opaque.
    auto* pixels = const_cast<unsigned char*>(frame_->pixels());
    if (!frameSurface_ || frameSurface_->pixels != pixels || frameSurface_->w != frame_->width() ||
        frameSurface_->h != frame_->height()) {
        if (frameSurface_) SDL_FreeSurface(frameSurface_);
        const Uint32 format =
            out->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, frame_->width(), frame_->height(), 32,
                                                           frame_->stride(), format);
        if (!frameSurface_) return;
        SDL_SetSurfaceBlendMode(frameSurface_, SDL_BLENDMODE_NONE);
        needsFullPaint_ = true;
    }
    picture_ = letterbox({frame_->width(), frame_->height()}, output_);
    if (needsFullPaint_) SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    SDL_Rect dst{picture_.x, picture_.y, picture_.width, picture_.height};
    if (picture_.width == frame_->width() && picture_.height == frame_->height())
        SDL_BlitSurface(frameSurface_, nullptr, out, &dst);
    else if (frameSurface_->format->format != out->format->format ||
             SDL_SoftStretchLinear(frameSurface_, nullptr, out, &dst) != 0)
        SDL_BlitScaled(frameSurface_, nullptr, out, &dst);
    SDL_UpdateWindowSurface(window_);
    needsFullPaint_ = false;
}

void WindowShell::requestQuit() {
    if (!quitAt_) quitAt_ = SDL_GetTicks64();
    quit_ = true;
}

void WindowShell::quit() {
    if (quitting_) return;
    quitting_ = true;
    if (!quitAt_) quitAt_ = SDL_GetTicks64();
    // The close button, the quit key and SIGTERM all end here, once.
    Lifecycle::fireClosing();
    Lifecycle::fireExiting();
    quit_ = true;
}

void WindowShell::handle(const SDL_Event& e, Runtime& rt) {
    Stage& stage = *rt.stage();
    switch (e.type) {
        case SDL_QUIT:
            quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    layout();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Lifecycle::fireActivate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Lifecycle::fireDeactivate();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    stage.pointerLeave();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    needsFullPaint_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            stage.pointerMove(toStage(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) stage.pointerDown(toStage(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) stage.pointerUp(toStage(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // One notch is three lines, the wheel delta the game's lists expect.
            if (dy != 0) stage.wheel(toStage(x, y), dy * 3);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                // The quit key ends the program as closing the window does.
                if (e.type == SDL_KEYDOWN) quit();
                break;
            }
            if (sym == SDLK_F11) {
                // The window's key, not the game's.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) toggleFullscreen();
                break;
            }
            uint32_t code = keyCodeOf(sym);
            if (!code) break;
            bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0, ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            uint32_t ch = code == Key::SPACE ? ' ' : (code == Key::ENTER ? '\r' : 0);
            if (e.type == SDL_KEYDOWN) {
                stage.keyDown(code, ch, shift, ctrl);
                if (code == Key::MENU && !e.key.repeat) Lifecycle::fireMenuKey();
            } else {
                stage.keyUp(code, ch, shift, ctrl);
            }
            break;
        }
        case SDL_TEXTINPUT:
            stage.textInput(e.text.text);
            break;
        default:
            break;
    }
}

void WindowShell::run(Runtime& rt, const std::function<void()>& onFirstFrame) {
    // The screen is kept awake while the game runs.
    SDL_DisableScreenSaver();
    uint64_t start = SDL_GetTicks64();
    int64_t frameStart = 0;
    int64_t trimmedAt = 0;
    constexpr size_t kTrimAfter = 1 << 20;
    size_t trimmedBytes = platform::VectorSource::clearedRasterBytes();
    bool first = true;
    // A backdrop taken off the stage (the load screen's, as the loaded game
    // replaces it) goes before the new screen's pictures are made, so that
    // the two are not held at once: this hook runs before those that draw
    // (the map's squares are drawn by one added later).
    auto dropHook = rt.stage()->addPrepareHook([] { platform::VectorSource::dropLargeOffStage(); });
    while (!quit_) {
        int64_t now = static_cast<int64_t>(SDL_GetTicks64() - start);
        int64_t due = frameStart + rt.frameDurationMs(rt.frameCount());
        int64_t wait = std::max<int64_t>(0, due - now);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(wait, 1000)))) {
            handle(e, rt);
            while (!quit_ && SDL_PollEvent(&e))
                handle(e, rt);
        }
        if (quit_) break;
        now = static_cast<int64_t>(SDL_GetTicks64() - start);
        rt.advanceClockTo(now);
        if (now < due) continue;
        frameStart = due;
        // After a long stall, catch up by skipping frames rather than racing.
        if (now - frameStart > 250) frameStart = now;
        rt.tick();
        // A tick that let many rasters go (the square art's, once a round of
        // new looks is made) hands their pages back before the frame's
        // pictures are made, rather than keeping both for a while.
        if (size_t cleared = platform::VectorSource::clearedRasterBytes();
            cleared - trimmedBytes >= kTrimAfter) {
            trimmedBytes = cleared;
            malloc_trim(0);
        }
        present(*rt.stage());
        // The pictures of art no longer shown are let go after a while: a
        // backdrop's within half a second, smaller ones after three. Of the
        // art librsvg holds parsed (many times its text), what was not drawn
        // for half a second goes, down to 64 kB of its text. The
        // heap then hands its free pages back: what a screen change freed
        // (rasters, parsed art, a load's documents) lies in holes that malloc
        // keeps resident otherwise, under the pictures made next. A tenth of
        // a millisecond, a millisecond at most.
        if (now - trimmedAt >= 250) {
            trimmedAt = now;
            platform::VectorSource::trimRasters(12, 2);
            platform::SvgVector::trimParsed(64 << 10, 2);
            malloc_trim(0);
            trimmedBytes = platform::VectorSource::clearedRasterBytes();
        }
        bool hand = rt.stage()->wantsHandCursor();
        if (hand != handShown_) {
            SDL_SetCursor(hand ? hand_ : arrow_);
            handShown_ = hand;
        }
        if (first) {
            first = false;
            if (onFirstFrame) onFirstFrame();
        }
    }
    rt.stage()->removePrepareHook(dropHook);
}

}  // namespace shell
