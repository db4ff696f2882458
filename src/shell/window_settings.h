#pragma once

// The desktop program's own settings, apart from the game's profile: the last
// window size and whether it was full screen. One small text file of
// "key=value" lines in $XDG_CONFIG_HOME/haldrune2/ (~/.config/haldrune2/).

#include <filesystem>
#include <optional>

#include "shell/window_fit.h"

namespace shell {

struct WindowSettings {
    std::optional<Size> window;  // the last size in windowed mode, in window units
    bool fullscreen = false;

    // The settings file, or an empty path when neither XDG_CONFIG_HOME nor
    // HOME is set.
    static std::filesystem::path defaultPath();
    // What the file holds; lines it does not understand are skipped, and a
    // missing or unreadable file gives the defaults.
    static WindowSettings load(const std::filesystem::path& file);
    // Written beside the file and renamed over it, so that a crash leaves the
    // old settings whole. False when it could not be written.
    bool save(const std::filesystem::path& file) const;
};

}  // namespace shell
