#include "shell/window_settings.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

fs::path WindowSettings::defaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (config && *config && fs::path(config).is_absolute()) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        base = fs::path(home) / ".config";
    }
    return base / "haldrune2" / "window.ini";
}

WindowSettings WindowSettings::load(const fs::path& file) {
    WindowSettings s;
    if (file.empty()) return s;
    std::ifstream in(file);
    std::string line;
    // A settings file is a few lines; anything longer is not ours.
    for (int n = 0; n < 64 && std::getline(in, line); ++n) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "window") s.window = parseSize(value);
        if (key == "fullscreen") s.fullscreen = value == "1";
    }
    return s;
}

bool WindowSettings::save(const fs::path& file) const {
    if (file.empty()) return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (window) out << "window=" << window->width << "x" << window->height << "\n";
        out << "fullscreen=" << (fullscreen ? 1 : 0) << "\n";
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (!ec) return true;
    fs::remove(tmp, ec);
    return false;
}

}  // namespace shell
