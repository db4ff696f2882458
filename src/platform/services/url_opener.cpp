/*
 * Checks a URL, then hands an xdg-open command line either to the launcher that was set or to a
 * real process. The shared state holds that launcher and the process ids of started openers. Ids
 * are added on a successful spawn and leave when a later openUrl or waitForUrlOpeners collects
 * them, so ended openers do not pile up as zombies.
 */
#include "platform/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/display/dispatch.h"
#include "platform/services/reset_registry.h"
#include "platform/services/text_util.h"

namespace platform {

namespace {

struct State {
    UrlLauncher launcher;
    std::vector<pid_t> children;  // started openers not yet reaped
};

State& state() {
    static State st;
    return st;
}

void reapFinished() {
    auto& kids = state().children;
    // With WNOHANG, waitpid gives 0 while the child runs, its pid once it has ended and -1 on an
    // error; the last two both drop the entry.
    std::erase_if(kids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool spawnDetached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which must stay unchanged until the spawn returns.
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        reportError("openUrl", std::string("could not start ") + args[0] + ": " + std::strerror(rc));
        return false;
    }
    state().children.push_back(pid);
    return true;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes of UTF-8 sequences are negative and would pass as control
        // characters without this cast.
        auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7f;
    });
}

bool openUrl(std::string_view url) {
    reapFinished();
    if (!isOpenableUrl(url)) return false;
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    return state().launcher ? state().launcher(argv) : spawnDetached(argv);
}

void setUrlLauncher(UrlLauncher launcher) {
    state().launcher = std::move(launcher);
}

int waitForUrlOpeners() {
    int n = 0;
    for (pid_t pid : state().children) {
        int status = 0;
        // A signal can interrupt the wait before the child ends, so it is tried again.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ++n;
    }
    state().children.clear();
    return n;
}

void resetUrlOpener() {
    state().launcher = nullptr;
}

namespace {
const ResetRegistrar registered("UrlOpener", &resetUrlOpener, ResetOrder::Services, ResetScope::Test);
}  // namespace

}  // namespace platform
