#pragma once

// The desktop program's own settings, apart from the game's profile: the last
// window size and whether it was full screen. One small text file of
// "key=value" lines in $XDG_CONFIG_HOME/haldrune2/ (~/.config/haldrune2/).

#include <cstddef>
#include <filesystem>
#include <optional>

#include "shell/window_fit.h"

namespace shell {

struct WindowSettings {
    // Below this the game's screens cannot be read or used.
    static constexpr Size kMinSize{400, 240};
    // The file is two short lines; these caps leave wide room for comments.
    static constexpr size_t kMaxBytes = 4096;
    static constexpr int kMaxLines = 64;
    static constexpr size_t kMaxLineLength = 256;

    std::optional<Size> window;  // the last size in windowed mode, in window units
    bool fullscreen = false;

    // The settings file, or an empty path when neither XDG_CONFIG_HOME nor
    // HOME is set.
    static std::filesystem::path defaultPath();
    static bool bigEnough(Size size);

    // What the file holds; lines it does not understand, lines longer than
    // kMaxLineLength and sizes below kMinSize are skipped, only the first
    // kMaxBytes and kMaxLines are read, and a missing file, or one that is
    // not a regular file, gives the defaults.
    static WindowSettings load(const std::filesystem::path& file);
    // Written beside the file and renamed over it, so that a crash leaves the
    // old settings whole. False when it could not be written.
    bool save(const std::filesystem::path& file) const;
};

}  // namespace shell
