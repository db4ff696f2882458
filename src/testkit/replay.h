#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

class Driver;

// Recorded games: a driver script (NAME.replay) that sets up a seeded game
// and plays it day by day, and the digests expected after each end of day
// (NAME.digests, one line a day). A digest is a list of named fields: small
// values as they are, lists hashed.
using Digest = std::vector<std::pair<std::string, std::string>>;

// The game in progress: the fort, the roster, the items, the squares, the
// missions, the day's reports and the generator's position. Reading it
// draws nothing and changes nothing.
Digest gameDigest();
std::string digestLine(const Digest& digest);
Digest parseDigestLine(const std::string& line);

struct ReplayRun {
    bool ok = false;
    // Why the script stopped: the line, its number and the command's answer.
    std::string error;
    // One digest line after each end-day line of the script.
    std::vector<std::string> digests;
};

// Plays a script in a fresh headless game.
ReplayRun playReplay(const std::string& scriptPath);
// Plays a script on a driver the caller made; with stopAfterDays it stops
// once that many end-day lines have run (the game stays in progress).
ReplayRun playReplay(Driver& driver, const std::string& scriptPath, int stopAfterDays = -1);

// "" when the runs agree; else the first day and the first field that differ.
std::string compareDigests(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

// NAME.digests beside NAME.replay.
std::string digestPathFor(const std::string& scriptPath);
std::vector<std::string> readDigests(const std::string& digestPath);
// Plays the script and writes its digests; false, after writing why, when
// the script fails.
bool recordReplay(const std::string& scriptPath, std::ostream& out);

}  // namespace testkit
