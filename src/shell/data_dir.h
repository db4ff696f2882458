#pragma once

// Where the desktop program finds its art and data. They live in
// share/haldrune2/ beside the bin/ folder that holds the program, both where
// it is installed (PREFIX/bin/haldrune2 and PREFIX/share/haldrune2/) and in a
// build tree, which is laid out the same way (BUILD/bin/, and BUILD/share/
// linking to the checkout's assets/). Nothing is compiled in, so an installed
// tree can be moved as a whole.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The folders to look in, in order, for a program at `exe` (the resolved path
// of the running executable).
std::vector<std::filesystem::path> dataDirCandidates(const std::filesystem::path& exe);

// The first candidate that holds the game's art (an art/ folder).
std::optional<std::filesystem::path> findDataDir(const std::vector<std::filesystem::path>& candidates);

// The one-line error for when none does, naming every folder looked in.
std::string missingDataMessage(const std::vector<std::filesystem::path>& candidates);

// The running program's own path, resolved through links; empty when the
// system cannot tell.
std::filesystem::path runningExecutable();

}  // namespace shell
