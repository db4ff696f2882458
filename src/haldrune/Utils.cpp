/*
 * Holds the helpers shared across the game: seeded random draws, the in-memory log, calls put off
 * by a number of frames, text and number formatting, and searches and swaps in the display tree.
 * Most of them keep no state of their own. The log text lives in Config, and the deferred calls
 * sit in a queue driven by the frame events of the root that Config names, so that root must be
 * set before a call can be deferred. reset drops both.
 */
#include "haldrune/Utils.h"

#include <cctype>
#include <cstdio>
#include <deque>
#include <fstream>

#include "haldrune/Config.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/gui/VanticButton.h"
#include "platform/display/clip.h"
#include "platform/display/container.h"
#include "platform/display/dispatch.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "platform/services/random.h"
#include "platform/services/reset_registry.h"
#include "platform/services/runtime.h"
#include "platform/services/text_util.h"
#include "platform/services/url_opener.h"

namespace haldrune {

using platform::Random;

std::string logText(double d) {
    // NaN and the infinities are dealt with first, because converting them to an integer is
    // undefined.
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Whole numbers print without a decimal point, 3.0 as "3". From 1e15 on the format below takes
    // over and may use an exponent, as in "1e+15"; its 15 digits also turn 0.1 + 0.2 into "0.3".
    if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

std::string logText(const platform::Rect& r) {
    return "(x=" + logText(r.x) + ", y=" + logText(r.y) + ", w=" + logText(r.width) +
           ", h=" + logText(r.height) + ")";
}

std::string logText(const platform::Point& p) {
    return "(x=" + logText(p.x) + ", y=" + logText(p.y) + ")";
}

// ---- seeds and draws ----------------------------------------------------------------------

double Utils::draw() {
    return Random::next();
}

void Utils::pickOriginalRandomSeed() {
    if (Config::NONRANDOM_SEED) {
        // A fixed seed makes the seeded draws repeat from run to run.
        Random::setOriginalSeed(0);
        return;
    }
    // The seed is drawn from the unseeded source, so it does not depend on the sequence it is
    // about to start.
    Random::setOriginalSeed(static_cast<uint32_t>(Random::unseeded() * MAX_ORIGINAL_SEED));
}

uint32_t Utils::originalRandomSeed() {
    return Random::originalSeed();
}
void Utils::setOriginalRandomSeed(uint32_t seed) {
    Random::setOriginalSeed(seed);
}
void Utils::setCurrentRandomSeed(uint32_t seed) {
    Random::setCurrentSeed(seed);
}

bool Utils::getRandChance(double num, double denom) {
    if (std::isnan(num) || std::isnan(denom)) {
        logError("NaN in getRandChance, num: " + logText(num) + ", denom: " + logText(denom));
        return false;
    }
    if (denom <= 0) {
        logError("Denominator is zero in Utils.getRandChance");
        return false;
    }
    // The rejected inputs above return without a draw and so leave the random sequence where it
    // was. Past them a draw is always used up, even when num is 0. With 1 and 4 the draw must be
    // below 0.25.
    return draw() < num / denom;
}

double Utils::getRandomNumber(double min, double max) {
    if (max < min) {
        logError("GetRandom Max (" + logText(max) + ") less than Min (" + logText(min) + ").");
        return min;
    }
    return min + draw() * (max - min);
}

// Both ends can come up, and fractions are cut off towards zero first: 2.9 counts as 2 and -1.5 as
// -1. Reversed bounds are logged and give min without using a draw.
int Utils::getRandomInt(double minD, double maxD) {
    int64_t min = static_cast<int64_t>(std::trunc(minD)), max = static_cast<int64_t>(std::trunc(maxD));
    if (max < min) {
        logError("GetRandom Max (" + logText(max) + ") less than Min (" + logText(min) + ").");
        return static_cast<int>(min);
    }
    // For 1 to 6 a draw of 0.99 gives 5.94, then 5, then 6. The 64-bit arithmetic keeps max - min
    // + 1 from overflowing over the full range of int.
    return static_cast<int>(static_cast<int64_t>(std::floor(draw() * double(max - min + 1))) + min);
}

// ---- the log ---------------------------------------------------------------------------------

namespace {
// Byte offset just after the first `n` characters of a UTF-8 text.
size_t prefixBytes(const std::string& s, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so a cut never
        // falls inside one. In "é!", which is three bytes long, one character ends at offset 2.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == n) return i;
            ++chars;
        }
    }
    return s.size();
}
}  // namespace

void Utils::addEntry(std::string entry) {
    // Both limits count characters, not bytes, hence the detour through prefixBytes.
    if (platform::utf8Length(entry) > LOG_LIMIT) entry.resize(prefixBytes(entry, LOG_KEEP));
    std::string& log = Config::debugTextString;
    // The newest entry goes to the front, so shortening the log at its end drops the oldest text.
    log.insert(0, entry);
    if (platform::utf8Length(log) > LOG_LIMIT) log.resize(prefixBytes(log, LOG_KEEP));
    // The field is held weakly; once it is gone the text is still kept in Config.
    if (auto field = Config::debugTextField.lock()) field->setText(log);
    if (Config::AUTOSEND_ERROR_REPORTS || Config::LOG_TO_COOKIES) {
        // Storing the log may itself log; that entry is not stored again.
        static bool storing = false;
        if (storing) return;
        storing = true;
        try {
            // An exception from the store is dropped, so a caller that merely logs something does
            // not have to deal with it.
            SaveManagerCookies::saveLog(log);
        } catch (...) {
        }
        storing = false;
    }
}

void Utils::errorEntry(const std::string& text) {
    // No call trace: the platform gives none for C++ code.
    addEntry(text + "\n");
    // Sending the metric may itself log an error. That error still reaches the log, since the
    // entry is added above, but it sends no further metric.
    static bool reporting = false;
    if (reporting) return;
    reporting = true;
    try {
        std::string name;
        // Apostrophes are left out of the metric's name and dots out of the version, so 3.11
        // becomes "errorV311".
        for (char c : text)
            if (c != '\'') name += c;
        std::string version;
        for (char c : Config::VERSION)
            if (c != '.') version += c;
        LogManager::CustomMetric(name, "errorV" + version);
    } catch (...) {
    }
    reporting = false;
}

// ---- deferred calls -------------------------------------------------------------------------

namespace {
// A call waiting for its frame; due is compared with the queue's own frame counter, not with a
// clock.
struct Deferred {
    int64_t due;
    std::function<void()> fn;
};
// The waiting calls and the root whose frame events count them down. The root is held weakly so
// the queue does not keep it alive, and the listener id is only valid on that root.
struct FrameQueue {
    std::weak_ptr<platform::Container> base;
    platform::ListenerId listener = 0;
    int64_t frame = 0;
    std::deque<Deferred> pending;
};
FrameQueue& frameQueue() {
    static FrameQueue q;
    return q;
}

void runDueCalls() {
    auto& q = frameQueue();
    ++q.frame;
    // The due calls are gathered before the first one runs, because a call may queue another one,
    // and adding to pending would invalidate the iterator.
    std::vector<std::function<void()>> due;
    for (auto it = q.pending.begin(); it != q.pending.end();) {
        if (it->due <= q.frame) {
            due.push_back(std::move(it->fn));
            it = q.pending.erase(it);
        } else {
            ++it;
        }
    }
    // Each call is off the queue before it runs, and each runs guarded, so
    // one that fails neither repeats nor stops the others.
    for (auto& fn : due)
        platform::guarded("onNextFrame", fn);
}
}  // namespace

void Utils::onNextFrame(std::function<void()> f, int numFramesToWait) {
    auto base = Config::haldruneBase;
    if (!base) {
        logError("Couldn't call onNextFrame; no base.");
        return;
    }
    if (!f) {
        logError("Null func in onNextFrame");
        return;
    }
    auto& q = frameQueue();
    // The queue follows the current root. When that has changed, the listener moves over and the
    // calls still waiting on the old root are dropped without being run.
    if (q.base.lock() != base) {
        if (auto old = q.base.lock()) old->removeEventListener(q.listener);
        q.pending.clear();
        q.base = base;
        q.listener =
            base->addEventListener(platform::EventType::EnterFrame, [](platform::Event&) { runDueCalls(); });
    }
    // The counter moves on before calls run, so 0 means the next frame event even from inside a
    // deferred call. At frame 10, a wait of 0 is due at 11 and one of 60 at 71. Negative waits
    // count as 0.
    q.pending.push_back({q.frame + std::max(0, numFramesToWait) + 1, std::move(f)});
}

void Utils::startTimer(int delayMillis, std::function<void()> f, int numFires) {
    auto* rt = platform::Runtime::tryCurrent();
    // Without a runtime or a function nothing is started and nothing is logged.
    if (!rt || !f) return;
    rt->startTimer(delayMillis, std::move(f), std::max(1, numFires));
}

namespace {
// Reads the second number of statm, the resident pages, and counts 4096 bytes for each, so 256
// pages are 1 MB. If the file can't be read the count stays 0.
double privateMemoryMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}
// The figure of the last report. Each report shows its change against this one, so the first shows
// the whole amount as growth.
double lastReportedMb = 0;
}  // namespace

void Utils::logMemory(const std::string& label) {
    try {
        double now = privateMemoryMb();
        double change = now - lastReportedMb;
        // Only growth needs a sign here; a negative number brings its own.
        std::string sign = change < 0 ? "" : "+";
        // The heap is not told apart from the rest of the process here.
        log(sign + roundNumber(change, 2) + "mb " + label + " " + roundNumber(now, 2) + "mb (" +
            std::to_string(static_cast<int64_t>(now)) + " + 0)");
        lastReportedMb = now;
    } catch (...) {
        log("Failed to log memory.");
    }
}

// Logs two memory readings one frame apart, and only in debug mode. The second is queued from
// inside the first deferred call, which is what puts a frame between them.
void Utils::garbageCollect() {
    if (!Config::DEBUG_MODE) return;
    onNextFrame([] {
        log("Forcing garbage collection (debug only)");
        logMemory("\tOld mem");
        onNextFrame([] { logMemory("\tNew mem"); });
    });
}

void Utils::reset() {
    auto& q = frameQueue();
    // Must happen before the queue is replaced, since the listener's id is lost with it. Calls
    // still waiting are discarded.
    if (auto old = q.base.lock()) old->removeEventListener(q.listener);
    q = FrameQueue{};
    Config::debugTextString.clear();
    lastReportedMb = 0;
}

namespace {
const platform::ResetRegistrar registered("Utils", &Utils::reset);
}  // namespace

// ---- text ------------------------------------------------------------------------------------

namespace {
std::string replaceEvery(const std::string& text, const std::string& find, const std::string& repl) {
    if (find.empty()) return text;
    size_t at = text.find(find);
    if (at == std::string::npos) return text;
    std::string out;
    size_t pos = 0;
    for (; at != std::string::npos; at = text.find(find, pos)) {
        out.append(text, pos, at - pos);
        out += repl;
        // The search goes on behind the match in the original text, so replaced text is never
        // searched again and replacing "a" with "aa" comes to an end.
        pos = at + find.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}
}  // namespace

std::string Utils::replaceAll(const std::string& text, const std::string& find,
                              const std::string& replacement, bool alsoCapitalized) {
    if (find.empty()) return text;
    std::string r = replaceEvery(text, find, replacement);
    if (alsoCapitalized) {
        std::string capFind = find;
        // In a bracketed placeholder the letter to raise is the second character: "[name]" becomes
        // "[Name]", and a replacement of "someone" becomes "Someone".
        size_t n = capFind[0] == '[' ? 2 : 1;
        for (size_t i = 0; i < n && i < capFind.size(); ++i)
            capFind[i] = platform::toUpper(capFind[i]);
        std::string capRepl = replacement;
        if (!capRepl.empty()) capRepl[0] = platform::toUpper(capRepl[0]);
        // Works on the result of the first pass, so text that pass inserted is searched as well.
        r = replaceEvery(r, capFind, capRepl);
    }
    return r;
}

std::optional<std::string> Utils::replaceAll(const std::optional<std::string>& text, const std::string& find,
                                             const std::string& replacement, bool alsoCapitalized) {
    if (!text) return std::nullopt;
    return replaceAll(*text, find, replacement, alsoCapitalized);
}

// Letters that do not start a word are lowered: "big DOG" becomes "Big dog", or "Big Dog" with
// eachWord. Only a space starts a new word, so a letter after a hyphen stays small.
std::string Utils::capitalize(const std::string& text, bool eachWord) {
    if (text.empty()) return "";
    std::string out = text;
    bool start = true;
    for (auto& c : out) {
        if (eachWord && c == ' ') {
            start = true;
            continue;
        }
        c = start ? platform::toUpper(c) : platform::toLower(c);
        start = false;
    }
    return out;
}

std::string Utils::trimSpaces(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) return "";
    size_t e = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(b, e - b + 1);
}

bool Utils::isEmpty(const std::optional<std::string>& text) {
    return !text || trimSpaces(*text).empty();
}

std::string Utils::deNull(const std::optional<std::string>& text) {
    return text.value_or("");
}

// Blank text and the word "null" in any case become no value. Other text is returned as it came,
// with its outer spaces.
std::optional<std::string> Utils::reNull(const std::optional<std::string>& text) {
    if (isEmpty(text)) return std::nullopt;
    if (platform::equalsNoCase(*text, "null")) return std::nullopt;
    return text;
}

std::string Utils::removeLastCharacter(const std::string& text, int count) {
    // The count is in bytes. A negative count, or one larger than the text, gives an empty string.
    if (count < 0 || static_cast<size_t>(count) > text.size()) return "";
    return text.substr(0, text.size() - static_cast<size_t>(count));
}

// True as soon as one needle is found. An empty list gives false, while an empty needle is found
// in every text.
bool Utils::stringContains(const std::string& text, const std::vector<std::string>& needles) {
    for (auto& n : needles)
        if (text.find(n) != std::string::npos) return true;
    return false;
}

std::string Utils::getNumberText(int64_t n) {
    static const char* ones[] = {"zero",    "one",     "two",       "three",    "four",
                                 "five",    "six",     "seven",     "eight",    "nine",
                                 "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                 "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    // The first two entries are blank because numbers under 20 come from the other table. This one
    // ends at fifty, so the limit below cannot be raised without adding to it.
    static const char* tens[] = {"", "", "twenty", "thirty", "forty", "fifty"};
    if (n < 0 || n > 50) return std::to_string(n);
    if (n < 20) return ones[n];
    std::string t = tens[n / 10];
    // 42 gives "forty-two", and 40 stays "forty".
    if (n % 10) t += std::string("-") + ones[n % 10];
    return t;
}

std::string Utils::getNumberTextCapitalized(int64_t n) {
    return capitalize(getNumberText(n));
}

std::string Utils::formatNumber(double n) {
    std::string digits = logText(n);
    bool negative = !digits.empty() && digits[0] == '-';
    // The sign is taken off first so that it does not count as a digit when the commas are placed.
    if (negative) digits.erase(0, 1);
    size_t point = digits.find('.');
    std::string whole = digits.substr(0, point),
                rest = point == std::string::npos ? "" : digits.substr(point);
    std::string out;
    for (size_t i = 0; i < whole.size(); ++i) {
        out += whole[i];
        size_t left = whole.size() - i - 1;
        // A comma follows where the digits left are a multiple of three: in 1234567.5 that is
        // after the 1 and the 4, giving "1,234,567.5".
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return (negative ? "-" : "") + out + rest;
}

// Halves go up, also below zero: -2.5 gives -2, where std::round would give -3.
double Utils::roundHalfUp(double x) {
    double r = std::floor(x);
    return x - r >= 0.5 ? r + 1 : r;
}

std::string Utils::roundNumber(double n, int places) {
    if (places <= 0) return logText(roundHalfUp(n));
    double scale = std::pow(10.0, places);
    // A decimal such as 2.25 is stored a hair off; round the scaled value first.
    double scaled = std::round(n * scale * 1e6) / 1e6;
    // With two places, 1.005 scales to 100.49999999999999, is first corrected to 100.5, then
    // rounded to 101 and printed as 1.01.
    std::string s = logText(roundHalfUp(scaled) / scale);
    // logText drops trailing zeros, so they are put back up to the number of places: 3 becomes
    // "3.00" and 2.5 becomes "2.50".
    if (s.find('.') == std::string::npos) s += ".";
    size_t after = s.size() - s.find('.') - 1;
    while (after < static_cast<size_t>(places))
        s += "0", ++after;
    return s;
}

// Reversed bounds are logged and the value comes back unlimited.
double Utils::minMax(double value, double min, double max) {
    if (max < min) {
        logError("MinMaxInt Max (" + logText(max) + ") less than Min (" + logText(min) + ").");
        return value;
    }
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// ---- dates ---------------------------------------------------------------------------------------

std::string Utils::formatTime(const Date& d, bool withHours, bool withSeconds, bool twelveHour) {
    std::string s;
    char buf[8];
    if (withHours) {
        int h = d.hour;
        // 15:07 prints as "3:07pm". The am or pm below is chosen from the original hour, not from
        // the reduced one.
        if (twelveHour && h > 12) h -= 12;
        s += std::to_string(h) + ":";
    }
    std::snprintf(buf, sizeof buf, "%02d", d.minute);
    s += buf;
    if (withSeconds) {
        std::snprintf(buf, sizeof buf, "%02d", d.second);
        s += std::string(":") + buf;
    }
    if (twelveHour) s += d.hour < 12 ? "am" : "pm";
    return s;
}

std::string Utils::getDateString(const Date& date, int addDays, bool withTime, bool withYear) {
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    Date d = date.addDays(addDays);
    int day = d.day;
    std::string suffix = "th";
    // The days are listed one by one rather than by their last digit, so 11, 12 and 13 keep "th".
    if (day == 1 || day == 21 || day == 31) suffix = "st";
    if (day == 2 || day == 22) suffix = "nd";
    if (day == 3 || day == 23) suffix = "rd";
    // Maps months 1 to 12 onto 0 to 11; 22 March gives "March 22nd".
    std::string s = std::string(months[(d.month + 11) % 12]) + " " + std::to_string(day) + suffix;
    if (withYear) s += " " + std::to_string(d.year);
    if (withTime) s += " " + formatTime(d, true, false, true);
    return s;
}

// ---- display helpers ---------------------------------------------------------------------------

using platform::Container;
using platform::DisplayObject;
using platform::DisplayObjectPtr;

std::shared_ptr<platform::Bitmap> Utils::bitmapize(const DisplayObjectPtr& object, double gutter,
                                                   std::optional<platform::Rect> bounds, bool transparent,
                                                   uint32_t background) {
    VanticBitmap picture(object, gutter, bounds, transparent, background);
    return picture.makeBitmap();
}

std::shared_ptr<Container> Utils::replaceWithBitmap(const DisplayObjectPtr& object,
                                                    const std::shared_ptr<VanticBitmap>& cached) {
    // The result is never null: without an object, or with one of another kind, the caller gets an
    // empty container that is attached to nothing.
    if (!object) return std::make_shared<Container>();
    std::shared_ptr<Container> holder;
    // The holder is of the same kind as the object, so it can stand where a clip is expected.
    if (object->kind() == platform::DisplayKind::Clip)
        holder = std::make_shared<platform::Clip>();
    else if (object->kind() == platform::DisplayKind::Container)
        holder = std::make_shared<Container>();
    else {
        logError("Unexpected object type in replace with bitmap.", object->name());
        return std::make_shared<Container>();
    }
    auto picture = cached ? cached->makeBitmap() : bitmapize(object);
    if (cached) {
        // A shared picture is placed where this object stands.
        picture->setPosition(cached->bounds().x + object->x(), cached->bounds().y + object->y());
    }
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    holder->addChild(picture);
    // The name is copied so that a later search by name under the parent finds the replacement.
    holder->setName(object->name());
    if (auto parent = object->parent()) {
        // The parent's named reference follows the replacement.
        if (parent->getChildByName(object->name()) != object)
            logError("Not replacing bitmapized gfx in scene because name differs.");
        parent->replaceChild(object.get(), holder);
    }
    return holder;
}

void Utils::replaceChildrenWithBitmaps(const std::shared_ptr<Container>& container) {
    if (!container) return;
    // A copy of the list, because each replacement changes the container's own children while the
    // loop runs.
    auto children = container->children();
    for (auto& c : children)
        replaceWithBitmap(c);
}

void Utils::toggleChildVisibility(const std::shared_ptr<Container>& container,
                                  const std::optional<std::string>& name) {
    if (!container) return;
    bool found = false;
    for (auto& c : container->children()) {
        // Each child of that name is shown and the others are hidden. With no name, all of them
        // are hidden and nothing is logged.
        bool match = name && c->name() == *name;
        c->setVisible(match);
        found |= match;
    }
    if (!found && name) log("Couldn't find child for toggleVisibility" + *name);
}

void Utils::toggleVisible(const DisplayObjectPtr& object, bool visible) {
    if (!object) {
        logError("Couldn't toggleAlpha on null object.");
        return;
    }
    object->setVisible(visible);
}

void Utils::addRemoveChild(const DisplayObjectPtr& parent, const DisplayObjectPtr& child, bool add) {
    if (!parent) {
        logError("parent is null during addRemoveChild");
        return;
    }
    if (!child) {
        logError("child is null during addRemoveChild");
        return;
    }
    auto c = std::dynamic_pointer_cast<Container>(parent);
    if (!c) {
        logError("parent is not a container", parent->name());
        return;
    }
    // Adding is passed straight on, while removing first checks that the child is really there, so
    // taking away an absent child does nothing.
    if (add)
        c->addChild(child);
    else if (c->getChildIndex(child.get()) >= 0)
        c->removeChild(child.get());
}

void Utils::moveChildToTop(const DisplayObjectPtr& child) {
    if (!child) return;
    if (auto p = child->parent()) p->raiseToTop(child.get());
}

void Utils::removeFromParent(const DisplayObjectPtr& child) {
    if (!child) {
        logError("couldn't remove null clip from parent.");
        return;
    }
    child->removeFromParent();
}

void Utils::clearChildren(const std::shared_ptr<Container>& container) {
    if (container) container->removeChildren();
}

std::vector<DisplayObjectPtr> Utils::getChildren(const DisplayObjectPtr& object) {
    auto c = std::dynamic_pointer_cast<Container>(object);
    if (!c) {
        log("No children because not a container: " + (object ? object->name() : std::string("null")));
        return {};
    }
    return c->children();
}

namespace {
using Match = std::function<bool(const DisplayObject&)>;

// Declared ahead because walk and walkButton call each other.
void walk(const DisplayObjectPtr& o, const Match& wanted, const std::vector<std::string>& ignored,
          std::vector<DisplayObjectPtr>& out);

void walkButton(const DisplayObjectPtr& o, const Match& wanted, const std::vector<std::string>& ignored,
                std::vector<DisplayObjectPtr>& out) {
    auto b = std::dynamic_pointer_cast<platform::SimpleButton>(o);
    // A VanticButton is searched through the button it was made from. An object that is neither
    // kind of button adds nothing.
    if (auto v = std::dynamic_pointer_cast<VanticButton>(o)) b = v->originalButton;
    if (!b) return;
    // A button keeps its content in its looks rather than in a child list. Each look is walked
    // separately, so an object used by two of them is reported twice.
    for (auto& look : {b->upState(), b->overState(), b->downState()})
        if (look) walk(look, wanted, ignored, out);
}

void walk(const DisplayObjectPtr& o, const Match& wanted, const std::vector<std::string>& ignored,
          std::vector<DisplayObjectPtr>& out) {
    if (!o) return;
    // An ignored art class cuts off its whole branch, even where the object itself would match.
    // Objects without an art class are never ignored.
    for (auto& i : ignored)
        if (!o->artClass().empty() && o->artClass() == i) return;
    // The search does not go below a match, so a match nested inside another one is not reported.
    if (wanted(*o)) {
        out.push_back(o);
        return;
    }
    if (o->kind() == platform::DisplayKind::Button) {
        walkButton(o, wanted, ignored, out);
    } else if (auto c = std::dynamic_pointer_cast<Container>(o)) {
        for (auto& ch : c->children())
            walk(ch, wanted, ignored, out);
    }
}
}  // namespace

std::vector<DisplayObjectPtr> Utils::findClasses(const DisplayObjectPtr& root, const std::string& artClass,
                                                 const std::vector<std::string>& ignored) {
    std::vector<DisplayObjectPtr> out;
    walk(
        root, [&](const DisplayObject& o) { return o.artClass() == artClass; }, ignored, out);
    return out;
}

DisplayObjectPtr Utils::findClass(const DisplayObjectPtr& root, const std::string& artClass,
                                  const std::vector<std::string>& ignored) {
    // The whole tree is searched and the first hit taken. The walk goes depth first in child
    // order.
    auto all = findClasses(root, artClass, ignored);
    return all.empty() ? nullptr : all.front();
}

std::vector<DisplayObjectPtr> Utils::buttonClasses(const DisplayObjectPtr& button,
                                                   const std::string& artClass,
                                                   const std::vector<std::string>& ignored) {
    std::vector<DisplayObjectPtr> out;
    // Starts inside the button, so unlike findClasses it never reports the button itself.
    walkButton(
        button, [&](const DisplayObject& o) { return o.artClass() == artClass; }, ignored, out);
    return out;
}

std::vector<std::shared_ptr<platform::TextField>> Utils::findTextFields(
    const DisplayObjectPtr& root, const std::vector<std::string>& ignored) {
    std::vector<DisplayObjectPtr> found;
    walk(
        root, [](const DisplayObject& o) { return o.kind() == platform::DisplayKind::TextField; }, ignored,
        found);
    std::vector<std::shared_ptr<platform::TextField>> out;
    // The cast needs no check, because the walk only let text fields through.
    for (auto& f : found)
        out.push_back(std::static_pointer_cast<platform::TextField>(f));
    return out;
}

void Utils::setButtonText(const DisplayObjectPtr& button, const std::string& text,
                          const std::vector<std::string>& ignored) {
    std::vector<DisplayObjectPtr> found;
    walkButton(
        button, [](const DisplayObject& o) { return o.kind() == platform::DisplayKind::TextField; }, ignored,
        found);
    // Fields in all the looks are set, so the text stays the same when the button is pointed at or
    // pressed.
    for (auto& f : found)
        std::static_pointer_cast<platform::TextField>(f)->setText(text);
}

// ---- links ------------------------------------------------------------------------------------------

void Utils::openUrl(const std::string& url, const std::optional<std::string>& urlName,
                    const std::optional<std::string>& urlGroup, const std::string& target) {
    if (url.empty()) {
        logError("Can't open a null url");
        return;
    }
    // With analytics on the link is opened as a tracked one; otherwise the
    // system browser opens it. Only http and https, and never through a shell.
    if (LogManager::enabled()) {
        // If the tracked opening reports failure, the link still goes to the system browser below.
        if (LogManager::openLink(url, deNull(urlName), deNull(urlGroup), target)) return;
    }
    if (!platform::openUrl(url)) logError("Couldn't open url: " + url);
}

}  // namespace haldrune
