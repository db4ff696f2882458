/*
 * Runs tables of strings through the case, comparison and HTML escaping helpers. Case rules apply
 * to ASCII letters alone, so the bytes of a UTF-8 character have to come through unchanged and are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/text_util.h"

using namespace platform;

namespace {

TEST(TextUtil, ChangesTheCaseOfAsciiLettersOnly) {
    struct Case {
        std::string text, lower, upper;
    };
    // The signs @, [, ` and { stand directly before and after the letter ranges in ASCII, so a
    // range check that is off by one would alter them.
    const Case cases[] = {
        {"Pretty Easy", "pretty easy", "PRETTY EASY"},
        {"", "", ""},
        {"a-Z_0@[`{", "a-z_0@[`{", "A-Z_0@[`{"},
        // Letters beyond ASCII ("Été Ünd") keep their bytes.
        {"\xC3\x89t\xC3\xA9 \xC3\x9Cnd", "\xC3\x89t\xC3\xA9 \xC3\x9Cnd", "\xC3\x89T\xC3\xA9 \xC3\x9CND"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(toLower(c.text), c.lower) << c.text;
        EXPECT_EQ(toUpper(c.text), c.upper) << c.text;
    }
}

TEST(TextUtil, ComparesIgnoringCase) {
    struct Case {
        std::string a, b;
        bool equal, aStartsWithB;
    };
    const Case cases[] = {
        {"Kind of Tough", "kind OF tough", true, true},
        {"HTTPS://x", "https://", false, true},
        {"http", "https", false, false},
        {"null", "NULL", true, true},
        {"nul", "null", false, false},
        {"", "", true, true},
        {"abc", "", false, true},
        {"\xC3\x89", "\xC3\xA9", false, false},  // É and é: not ASCII, not folded
        {"[", "{", false, false},                // one case bit apart, but no letters
    };
    for (auto& c : cases) {
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(equalsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
        EXPECT_EQ(startsWithNoCase(c.a, c.b), c.aStartsWithB) << c.a << " / " << c.b;
    }
}

TEST(TextUtil, EscapedTextReadsAsPlainTextInHtml) {
    EXPECT_EQ(escapeHtml("Al <b>& Co</b>"), "Al &lt;b&gt;&amp; Co&lt;/b&gt;");
    // An entity already in the text gets no special treatment: its ampersand is escaped again, so
    // a reader sees the five characters as typed.
    EXPECT_EQ(escapeHtml("&amp;"), "&amp;amp;");
    EXPECT_EQ(escapeHtml("Zo\xC3\xAB \"Q\""), "Zo\xC3\xAB \"Q\"");  // UTF-8 and quotes pass
}

}  // namespace
