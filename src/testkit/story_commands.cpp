/*
 * Reports the stories of the current game as JSON, stamps story flags and runs a single story on
 * demand. The state behind it is the fort's plotEventDays, a map from flag key to day: stampPlot
 * writes it and the JSON builders read it back. The builders use Context::fort unchecked, so a
 * game must be in progress before they are called, which the stories command makes sure of.
 */
#include "testkit/story_commands.h"

#include <cctype>
#include <charconv>
#include <ostream>

#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/ResultsMenu.h"
#include "platform/services/text_util.h"
#include "testkit/driver.h"
#include "testkit/json.h"

namespace testkit {

using namespace haldrune;

namespace {

// Underscores pass as well, so "a_1" is a key while "a b", "a-1" and an empty string are not. The
// loop variable is an unsigned char because isalnum is undefined for negative values, which plain
// char can give for bytes outside ASCII.
bool plainKey(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// The whole string must be a number: "12" passes, "12a" and "" do not. A minus sign is accepted,
// as the range is for stampPlot to judge. After "12a" the value is already 12, so it must not be
// used on false.
bool toWhole(const std::string& s, int& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string storyJson(const Plot& story) {
    std::string points = "{";
    bool first = true;
    for (auto& key : story.pointKeys()) {
        // Asking hasPlot first keeps unset flags out of the answer, and also keeps the [] below
        // from adding an entry for them, as it does on a standard map when the key is missing.
        if (!Context::fort->hasPlot(key)) continue;
        points +=
            (first ? "" : ", ") + jsonText(key) + ": " + std::to_string(Context::fort->plotEventDays[key]);
        first = false;
    }
    points += "}";
    return "{\"name\": " + jsonText(story.plotName()) + ", \"phase\": " + jsonText(story.phase()) +
           ", \"points\": " + std::to_string(story.pointsNow()) +
           ", \"pointsInProgress\": " + jsonBool(story.pointsInProgress()) + ", \"pointFlags\": " + points +
           "}";
}

}  // namespace

// Each check relies on the ones before it: the day range can be read only once a fort is known to
// exist. Nothing is written until all have passed, and a key already stamped takes the new day.
// The key is not compared with those the stories use.
bool stampPlot(const std::string& key, int day, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!Context::fort) return fail("no game in progress");
    if (!plainKey(key)) return fail("a story flag is one word of letters and digits");
    // Both ends are included: on day 5, days 1 to 5 are accepted, 0 and 6 refused.
    if (day < 1 || day > Context::fort->day)
        return fail("the day must lie from 1 to today (" + std::to_string(Context::fort->day) + ")");
    Context::fort->plotEventDays[key] = day;
    return true;
}

std::string storiesJson() {
    std::vector<std::string> stories;
    for (auto& story : PlotManager::plotList())
        stories.push_back(storyJson(*story));
    std::string flags = "{";
    bool first = true;
    // The map is ordered by key, so the answer is the same on every run.
    for (auto& [key, day] : Context::fort->plotEventDays) {
        // Day 0 counts as not set, in line with stampPlot, which starts at 1.
        if (day == 0) continue;
        flags += (first ? "" : ", ") + jsonText(key) + ": " + std::to_string(day);
        first = false;
    }
    flags += "}";
    return "{\"day\": " + std::to_string(Context::fort->day) + ", \"stories\": " + jsonRawList(stories) +
           ", \"flags\": " + flags + "}";
}

// Both names are lowered before comparing, and the first match in the list's order wins.
std::shared_ptr<Plot> storyNamed(const std::string& name) {
    for (auto& story : PlotManager::plotList())
        if (platform::toLower(story->plotName()) == platform::toLower(name)) return story;
    return nullptr;
}

void registerStoryCommands(Driver& driver) {
    driver.registerCommand("stories", "stories",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               if (!Context::fort) {
                                   out << "error: no game in progress\n";
                                   return false;
                               }
                               out << storiesJson() << "\n";
                               return true;
                           });
    driver.registerCommand("story-flag", "story-flag KEY [DAY]",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (a.empty() || a.size() > 2) {
                                   out << "error: story-flag takes a flag key and an optional day\n";
                                   return false;
                               }
                               // Without a day argument the flag gets today's date. The 0 used
                               // when there is no game is never stamped, because stampPlot tests
                               // for the fort first and gives that as the reason.
                               int day = Context::fort ? Context::fort->day : 0;
                               if (a.size() == 2 && !toWhole(a[1], day)) {
                                   out << "error: the day must be a whole number\n";
                                   return false;
                               }
                               std::string why;
                               if (!stampPlot(a[0], day, &why)) {
                                   out << "error: " << why << "\n";
                                   return false;
                               }
                               out << "stamped " << a[0] << " on day " << day << "\n";
                               return true;
                           });
    driver.registerCommand("story-run", "story-run NAME",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!Context::fort) {
                                   out << "error: no game in progress\n";
                                   return false;
                               }
                               // Exactly one argument is expected; any other number ends in the
                               // same error as an unknown name.
                               auto story = a.size() == 1 ? storyNamed(a[0]) : nullptr;
                               if (!story) {
                                   out << "error: story-run takes the name of a story (try stories)\n";
                                   return false;
                               }
                               auto report = story->doPlot();
                               // No report means the story had nothing to tell, which is a normal
                               // outcome and not an error.
                               if (!report) {
                                   out << "nothing\n";
                                   return true;
                               }
                               // Only a report with a title goes to the results pages; the answer
                               // line is written either way.
                               if (report->title()) ResultsMenu::addResult(report);
                               out << "report " << jsonOptional(report->title()) << "\n";
                               return true;
                           });
}

}  // namespace testkit
