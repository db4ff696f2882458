/*
 * Loads and saves the window's last size and full-screen state as a small text file. Loading
 * starts from the defaults and overrides them line by line from a bounded read, so a damaged file
 * costs at most some settings. Saving writes a temporary file and swaps it in; both treat an empty
 * path as nothing to do.
 */
#include "shell/window_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

namespace {

// At most kMaxBytes of a regular file: a link to a device or a huge file costs
// no more than a real settings file would.
std::string readCapped(const fs::path& file) {
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    // Checked on the open descriptor, so the file tested is the one read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.resize(WindowSettings::kMaxBytes);
        size_t got = 0;
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            // A signal may interrupt a read before any data arrives; that is retried, while other
            // errors keep what was read so far.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return text;
}

}  // namespace

bool WindowSettings::bigEnough(Size size) {
    return size.width >= kMinSize.width && size.height >= kMinSize.height;
}

fs::path WindowSettings::defaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    // A relative XDG_CONFIG_HOME counts as unset and falls back to HOME.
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
    const std::string text = readCapped(file);
    size_t start = 0;
    for (int n = 0; n < kMaxLines && start < text.size(); ++n) {
        size_t end = text.find('\n', start);
        // A line cut short by the byte cap is not a whole line.
        if (end == std::string::npos) break;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Skipped lines still count towards kMaxLines.
        if (line.size() > kMaxLineLength) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "window") {
            auto size = parseSize(value);
            // The last window line wins, even a bad one: it clears a size read earlier.
            s.window = size && bigEnough(*size) ? size : std::nullopt;
        }
        if (key == "fullscreen") s.fullscreen = value == "1";
    }
    return s;
}

bool WindowSettings::save(const fs::path& file) const {
    if (file.empty()) return false;
    // A failure to create the directory is not checked here; it shows when the temporary file
    // cannot be written.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        // A window too small to play in is never kept for the next start.
        if (window && bigEnough(*window)) out << "window=" << window->width << "x" << window->height << "\n";
        out << "fullscreen=" << (fullscreen ? 1 : 0) << "\n";
        // Flushed before the check, since a full disk may only show once the buffer is written
        // out.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    // The stream's block has ended, so the file is closed before it takes the old one's place.
    fs::rename(tmp, file, ec);
    if (!ec) return true;
    fs::remove(tmp, ec);
    return false;
}

}  // namespace shell
