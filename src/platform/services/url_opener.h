#pragma once

// Opens a web page in the user's browser with xdg-open. The URL is passed as
// one argument of the program, never through a shell, so no character of it
// can change what runs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Only http:// and https:// (the scheme in any case), with something after
// the "//", and no space or control character anywhere.
bool isOpenableUrl(std::string_view url);

// Starts xdg-open on the URL and returns without waiting. False when the URL
// is refused (nothing is started) or the program could not be started. Each
// call also reaps the openers that ended since the last one.
bool openUrl(std::string_view url);

// Tests: receives the program's argv instead of starting it; returns whether
// it "started". An empty launcher restores the real one.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;
void setUrlLauncher(UrlLauncher launcher);

// Tests: waits for every opener started so far to end. Returns how many did.
int waitForUrlOpeners();

// Restores the real launcher (openers already started are left alone).
void resetUrlOpener();

}  // namespace platform
