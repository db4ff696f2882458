/*
 * Checks which URLs openUrl accepts and which command it then runs. The fixture swaps the launcher
 * for one that records argument lists, so most tests start no process; the last one restores the
 * real launcher and lets it find a script through PATH. The launcher is global state, so it is
 * reset before and after each test.
 */
#include "platform/services/url_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUrlOpener();
        setUrlLauncher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return true;
        });
    }
    void TearDown() override { resetUrlOpener(); }
    std::vector<std::vector<std::string>> launched_;
};

TEST_F(UrlOpenerTest, OpensWebPagesAsOneArgument) {
    const std::string accepted[] = {
        "https://example.org/haldrune",          "http://example.org",
        "HTTPS://Example.org/Path?q=1&r=2#frag", "hTtP://x",
        "https://example.org/a;b$(c)`d`|e\"f'",  // harmless: no shell sees it
    };
    for (const auto& url : accepted) {
        launched_.clear();
        EXPECT_TRUE(openUrl(url)) << url;
        // The URL has to arrive as a single argument, with its case, query and fragment unchanged.
        EXPECT_EQ(launched_, (std::vector<std::vector<std::string>>{{"xdg-open", url}})) << url;
    }
}

TEST_F(UrlOpenerTest, RefusesOtherSchemesAndUnsafeCharacters) {
    // The string with an explicit length keeps its NUL byte: 20 characters come before it, and as
    // a plain literal it would end there and look like an acceptable URL.
    const std::string refused[] = {
        "",
        "https://",
        "http:/example.org",
        "example.org",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.org",
        "ftp://example.org",
        "-https://example.org",
        " https://example.org",
        "https://example.org/a b",
        "https://example.org/\nsecond",
        "https://example.org/\t",
        "https://example.org/\x7f",
        std::string("https://example.org/\0x", 21),
        "httpss://example.org",
    };
    for (const auto& url : refused) {
        EXPECT_FALSE(isOpenableUrl(url)) << url;
        EXPECT_FALSE(openUrl(url)) << url;
    }
    EXPECT_TRUE(launched_.empty());
}

TEST_F(UrlOpenerTest, LauncherFailureIsReported) {
    setUrlLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(openUrl("https://example.org"));
}

// The real launcher, with a stand-in xdg-open first on PATH that writes down
// the arguments it was given.
TEST_F(UrlOpenerTest, RealLauncherPassesTheUrlUntouched) {
    char pattern[] = "/tmp/haldrune-open-XXXXXX";
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern, record = dir / "args";
    {
        // The block closes the script before it is run; a file still open for writing may be
        // incomplete or refuse to execute.
        std::ofstream script(dir / "xdg-open");
        // printf repeats its format for each value, so the record holds the argument count and
        // then each argument, all ended by a bar.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because the setenv below may invalidate the pointer from getenv.
    const std::optional<std::string> savedPath = oldPath ? std::optional<std::string>(oldPath) : std::nullopt;
    ::setenv("PATH", (dir.string() + ":" + savedPath.value_or("/usr/bin:/bin")).c_str(), 1);

    resetUrlOpener();
    // If a shell read this URL, the touch would create the file pwned, with ${IFS} giving the
    // space that a URL may not contain. The file's absence at the end shows that none did.
    const std::string url = "https://example.org/?a=1;touch${IFS}" + (dir / "pwned").string() + "&b=$(id)";
    EXPECT_TRUE(openUrl(url));
    // The opener is a separate process, so it has to finish before its record is read.
    EXPECT_EQ(waitForUrlOpeners(), 1);
    std::ifstream in(record);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "1|" + url + "|");
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    if (savedPath)
        ::setenv("PATH", savedPath->c_str(), 1);
    else
        ::unsetenv("PATH");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
