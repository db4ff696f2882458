#include "shell/window_shell.h"

#include <algorithm>
#include <cstring>

#include "platform/display/event.h"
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
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (arrow_) SDL_FreeCursor(arrow_);
    if (hand_) SDL_FreeCursor(hand_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowShell::open(const std::string& title, int width, int height, std::string& error) {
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
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_StartTextInput();
    return true;
}

Point WindowShell::toStage(int x, int y) const {
    return {x * pointScaleX_, y * pointScaleY_};
}

void WindowShell::resize(Runtime& rt) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    pixelW_ = pw;
    pixelH_ = ph;
    pointScaleX_ = w > 0 ? double(pw) / w : 1;
    pointScaleY_ = h > 0 ? double(ph) / h : 1;
    // The window's pixel size plays the device's full-screen size.
    Device::setScreenSize(pw, ph);
    Device::setDpi(displayDpi(window_));
    rt.stage()->setSize(pw, ph);
}

void WindowShell::present(Runtime& rt) {
    if (!frame_.render(*rt.stage())) return;
    if (!texture_ || texW_ != frame_.width() || texH_ != frame_.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     frame_.width(), frame_.height());
        texW_ = frame_.width();
        texH_ = frame_.height();
    }
    if (!texture_ || !frame_.pixels()) return;
    SDL_UpdateTexture(texture_, nullptr, frame_.pixels(), frame_.stride());
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void WindowShell::handle(const SDL_Event& e, Runtime& rt) {
    Stage& stage = *rt.stage();
    switch (e.type) {
        case SDL_QUIT:
            // The close button, a quit key or SIGTERM.
            Lifecycle::fireClosing();
            Lifecycle::fireExiting();
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    resize(rt);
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
                    frame_.forceRedraw();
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
            if (dy != 0) stage.wheel(toStage(x, y), dy);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                // The quit key ends the program as closing the window does.
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                handle(quit, rt);
                break;
            }
            uint32_t code = keyCodeOf(e.key.keysym.sym);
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
    resize(rt);
    // The screen is kept awake while the game runs.
    SDL_DisableScreenSaver();
    uint64_t start = SDL_GetTicks64();
    int64_t frameStart = 0;
    bool first = true;
    while (!quit_) {
        int64_t now = static_cast<int64_t>(SDL_GetTicks64() - start);
        int64_t due = frameStart + rt.frameDurationMs(rt.frameCount());
        int64_t wait = std::max<int64_t>(0, due - now);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(wait, 1000)))) {
            handle(e, rt);
            while (SDL_PollEvent(&e))
                handle(e, rt);
        }
        now = static_cast<int64_t>(SDL_GetTicks64() - start);
        rt.advanceClockTo(now);
        if (now < due) continue;
        frameStart = due;
        // After a long stall, catch up by skipping frames rather than racing.
        if (now - frameStart > 250) frameStart = now;
        rt.tick();
        present(rt);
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
}

}  // namespace shell
