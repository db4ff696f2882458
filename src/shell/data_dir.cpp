/*
 * Builds the list of places to look from the program's own path, takes the first that has an art
 * folder, and words the error when none has.
 */
#include "shell/data_dir.h"

#include <system_error>

namespace shell {

namespace fs = std::filesystem;

std::vector<fs::path> dataDirCandidates(const fs::path& exe) {
    std::vector<fs::path> out;
    if (exe.empty()) return out;
    const fs::path bin = exe.parent_path();
    // Worked out on the path's text alone: /opt/game/bin/haldrune2 gives
    // /opt/game/share/haldrune2.
    out.push_back((bin / ".." / "share" / "haldrune2").lexically_normal());
    return out;
}

std::optional<fs::path> findDataDir(const std::vector<fs::path>& candidates) {
    for (const auto& dir : candidates) {
        std::error_code ec;
        // The error_code form does not throw, so a folder that is missing or cannot be examined
        // just counts as no match.
        if (fs::is_directory(dir / "art", ec)) return dir;
    }
    return std::nullopt;
}

std::string missingDataMessage(const std::vector<fs::path>& candidates) {
    std::string msg = "haldrune2: cannot find the game's data (an art/ folder); looked in ";
    if (candidates.empty()) return msg + "no folder (the program's own path is unknown)";
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Three folders read as "a, b and c".
        if (i) msg += i + 1 == candidates.size() ? " and " : ", ";
        msg += candidates[i].string();
    }
    return msg;
}

fs::path runningExecutable() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

}  // namespace shell
