/*
 * Turns values into log text through the logText overloads and gathers static helpers for
 * randomness, logging, text, lists and display objects in one class that is never used through an
 * instance here. A log call passes its values to joinValues, which asks logText for the text of
 * each, and the finished string goes to addEntry or errorEntry. The random templates take their
 * numbers from draw() or getRandomNumber, so how many numbers they use and in what order is part
 * of their behaviour. The list templates need only == on their elements and scan from front to
 * back, so their cost grows with list length. Template bodies stay in the header because callers
 * need them to instantiate the templates for their own types.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "haldrune/Date.h"
#include "platform/display/color.h"
#include "platform/display/geom.h"

namespace platform {
// Forward declarations are enough here because the signatures below hold these types only inside
// shared_ptr. Rect and Point are used by value, so their full header is included.
class DisplayObject;
class Container;
class Bitmap;
class TextField;
}  // namespace platform

namespace haldrune {

class VanticBitmap;

// Text form of a value in a log entry.
inline std::string logText(const std::string& s) {
    return s;
}
// Without this overload a C string would choose the bool one, since pointer to bool is a built-in
// conversion and outranks building a std::string. A null pointer gives "null".
inline std::string logText(const char* s) {
    return s ? s : "null";
}
// A string_view does not convert to std::string implicitly, so it needs its own overload with an
// explicit copy.
inline std::string logText(std::string_view s) {
    return std::string(s);
}
inline std::string logText(bool b) {
    return b ? "true" : "false";
}
// Must be declared ahead of the templates below. Built-in types bring no namespace to search at
// instantiation, so a template such as the vector one finds only the number overloads already
// visible where it is written.
std::string logText(double d);
inline std::string logText(float f) {
    return logText(static_cast<double>(f));
}
// A bool still goes to the plain overload above, because a non-template wins over a template on an
// equal match; it prints "true", not "1". Character types do come here and print as numbers, so
// 'A' gives "65" in ASCII.
template <class T>
requires std::is_integral_v<T> std::string logText(T v) {
    return std::to_string(v);
}
template <class T>
std::string logText(const std::optional<T>& o) {
    return o ? logText(*o) : "null";
}
template <class T>
std::string logText(const std::shared_ptr<T>& p) {
    // The null test comes first because the branch below dereferences p.
    if (!p) return "null";
    // Decided at compile time from the declared type T, not from the object's real class: an
    // object held through a base type that has no toString prints "[object]" even if its own class
    // has one.
    if constexpr (requires { p->toString(); })
        return p->toString();
    else
        return "[object]";
}
// Elements are joined by commas with no brackets, so {1, 2, 3} gives "1,2,3", an empty vector
// gives "", and nested vectors run together: {{1, 2}, {3}} also gives "1,2,3".
template <class T>
std::string logText(const std::vector<T>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ',';
        s += logText(v[i]);
    }
    return s;
}
// Taken by reference so that a derived exception keeps its own what() text.
inline std::string logText(const std::exception& e) {
    return e.what();
}
std::string logText(const platform::Rect& r);
std::string logText(const platform::Point& p);

// Static helpers used everywhere: seeded randomness, the log, deferred calls,
// text, date and list helpers, and display helpers for designer art.
class Utils {
public:
    static constexpr uint32_t MAX_ORIGINAL_SEED = 1048575;  // exclusive
    static constexpr double MAX_INT = 2147483647;

    // ---- seeds -------------------------------------------------------------
    static void pickOriginalRandomSeed();
    static uint32_t originalRandomSeed();
    static void setOriginalRandomSeed(uint32_t seed);
    static void setCurrentRandomSeed(uint32_t seed);

    // ---- seeded draws ----------------------------------------------------------
    static bool getRandChance(double num, double denom);
    static double getRandomNumber(double min, double max);
    static int getRandomInt(double min, double max);
    // One element, drawn when there are two or more; none for an empty list.
    template <class T>
    static std::optional<T> pickRandom(const std::vector<T>& choices) {
        // Lists of zero or one element return before draw() is called, so they use up no random
        // number.
        if (choices.empty()) return std::nullopt;
        if (choices.size() == 1) return choices[0];
        // With 4 elements and a draw of 0.6, 0.6 * 4 = 2.4 is floored to index 2, the third
        // element. The index stays in range only while draw() is at least 0 and below 1.
        return choices[static_cast<size_t>(std::floor(draw() * static_cast<double>(choices.size())))];
    }
    // A plain number is its own pick, with no draw.
    static double pickRandom(double n) { return n; }
    // Reorders by a merge sort whose every comparison is one draw.
    template <class T>
    static std::vector<T>& randomizeVector(std::vector<T>& list) {
        // Short lists are left as they are, with no draw. Longer ones are changed in place, and
        // the returned reference is the caller's own list.
        if (list.size() < 2) return list;
        // One buffer as long as the list serves the whole recursion. Sizing it this way requires T
        // to be default constructible.
        std::vector<T> scratch(list.size());
        mergeSortRandom(list, scratch, 0, list.size());
        return list;
    }
    // T is deduced from both arguments, so a bare lambda for getWeight fails to deduce; name T at
    // the call or pass a std::function. getWeight runs up to twice per element and should give the
    // same answer both times.
    template <class T>
    static std::optional<T> weightedRandom(const std::vector<T>& list,
                                           const std::function<double(const T&)>& getWeight);

    // ---- the log -------------------------------------------------------------
    template <class... V>
    static void log(const std::string& message, const V&... values) {
        // Nothing separates the message from the first value, so the message must carry its own
        // space or colon: log("hp ", 3, true) adds "hp 3,true" and a line break.
        addEntry(message + joinValues(values...) + "\n");
    }
    template <class... V>
    static void logAlways(const std::string& message, const V&... values) {
        // Takes the same path as log, with no condition of its own.
        log(message, values...);
    }
    template <class... V>
    static void logError(const std::string& message, const V&... values) {
        // Unlike log, no line break is appended before the text is handed on.
        errorEntry(message + joinValues(values...));
    }
    static constexpr size_t LOG_LIMIT = 10000;
    static constexpr size_t LOG_KEEP = 5000;

    // ---- deferred calls ------------------------------------------------------------
    // Runs f on the (n+1)-th frame event of the root after the call; calls due
    // on one frame run in the order they were asked for.
    static void onNextFrame(std::function<void()> f, int numFramesToWait = 1);
    // Runs f every delayMillis, numFires times. It cannot be stopped.
    static void startTimer(int delayMillis, std::function<void()> f, int numFires = 1);
    static void garbageCollect();
    static void logMemory(const std::string& label = "Current memory");

    // ---- text ------------------------------------------------------------------------
    static std::optional<std::string> replaceAll(const std::optional<std::string>& text,
                                                 const std::string& find, const std::string& replacement,
                                                 bool alsoCapitalized = false);
    static std::string replaceAll(const std::string& text, const std::string& find,
                                  const std::string& replacement, bool alsoCapitalized = false);
    // A string literal converts equally well to std::string and to optional<std::string>, so
    // without this overload such a call would be ambiguous. text must not be null.
    static std::string replaceAll(const char* text, const std::string& find, const std::string& replacement,
                                  bool alsoCapitalized = false) {
        return replaceAll(std::string(text), find, replacement, alsoCapitalized);
    }
    static std::string capitalize(const std::string& text, bool eachWord = true);
    static std::string trimSpaces(const std::string& text);
    static bool isEmpty(const std::optional<std::string>& text);
    static std::string deNull(const std::optional<std::string>& text);
    static std::optional<std::string> reNull(const std::optional<std::string>& text);
    static std::string removeLastCharacter(const std::string& text, int count = 1);
    static bool stringContains(const std::string& text, const std::vector<std::string>& needles);
    static std::string getNumberText(int64_t n);
    static std::string getNumberTextCapitalized(int64_t n);
    static std::string formatNumber(double n);
    static std::string roundNumber(double n, int places = 0);
    // The nearest whole number, halves upward (without the floor(x + 0.5) trap).
    static double roundHalfUp(double x);
    static double minMax(double value, double min, double max = MAX_INT);
    // Gives b when the two are equal or when either is NaN, since a < b is then false.
    static double smallerOf(double a, double b) { return a < b ? a : b; }

    // ---- dates ---------------------------------------------------------------------
    static std::string getDateString(const Date& date, int addDays = 0, bool withTime = false,
                                     bool withYear = true);
    static std::string formatTime(const Date& date, bool withHours = true, bool withSeconds = true,
                                  bool twelveHour = true);

    // ---- lists ----------------------------------------------------------------------
    template <class T>
    static std::vector<T> cloneVector(const std::vector<T>& v) {
        // Copies the elements only: a vector of shared_ptr yields a new list that points to the
        // same objects.
        return v;
    }
    template <class T>
    static void addToVector(std::vector<T>& list, const T& item, bool atFront = false);
    template <class T>
    static std::optional<T> removeFromVector(const T& item, std::vector<T>& list, bool all = false);
    template <class T>
    static bool vectorContains(const std::vector<T>& list, const T& item) {
        // Uses the element's own ==, which for shared_ptr means the same object, not equal
        // contents.
        for (auto& e : list)
            if (e == item) return true;
        return false;
    }
    template <class T>
    static bool vectorContainsAny(const std::vector<T>& list, const std::vector<T>& items) {
        for (auto& i : items)
            if (vectorContains(list, i)) return true;
        return false;
    }
    // Keeps a as it is, repeats included, then appends what is new from b. Testing against the
    // growing r means a repeat within b goes in once: {1, 1, 2} and {2, 3, 3} give {1, 1, 2, 3}.
    template <class T>
    static std::vector<T> unionVectors(const std::vector<T>& a, const std::vector<T>& b) {
        std::vector<T> r = a;
        for (auto& e : b)
            if (!vectorContains(r, e)) r.push_back(e);
        return r;
    }
    template <class T>
    static std::vector<T> intersection(const std::vector<T>& a, const std::vector<T>& b);
    template <class T>
    static void clearVector(std::vector<T>& v) {
        v.clear();
    }

    static double distanceTwoPoints(platform::Point a, platform::Point b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    }

    // ---- display helpers for designer art ----------------------------------------------
    static std::shared_ptr<platform::Bitmap> bitmapize(const std::shared_ptr<platform::DisplayObject>& object,
                                                       double gutter = 0,
                                                       std::optional<platform::Rect> bounds = std::nullopt,
                                                       bool transparent = true,
                                                       uint32_t backgroundColour = 0);
    // Puts a non-interactive container holding the object's picture in the
    // object's place (same index, same name) and returns it.
    static std::shared_ptr<platform::Container> replaceWithBitmap(
        const std::shared_ptr<platform::DisplayObject>& object,
        const std::shared_ptr<VanticBitmap>& cached = nullptr);
    static void replaceChildrenWithBitmaps(const std::shared_ptr<platform::Container>& container);
    static void toggleChildVisibility(const std::shared_ptr<platform::Container>& container,
                                      const std::optional<std::string>& name);
    static void toggleVisible(const std::shared_ptr<platform::DisplayObject>& object, bool visible);
    static void addRemoveChild(const std::shared_ptr<platform::DisplayObject>& parent,
                               const std::shared_ptr<platform::DisplayObject>& child, bool add);
    static void addToParent(const std::shared_ptr<platform::DisplayObject>& parent,
                            const std::shared_ptr<platform::DisplayObject>& child) {
        addRemoveChild(parent, child, true);
    }
    static void moveChildToTop(const std::shared_ptr<platform::DisplayObject>& child);
    static void removeFromParent(const std::shared_ptr<platform::DisplayObject>& child);
    static void clearChildren(const std::shared_ptr<platform::Container>& container);
    static std::vector<std::shared_ptr<platform::DisplayObject>> getChildren(
        const std::shared_ptr<platform::DisplayObject>& object);
    // Depth first: objects of the art class are collected (and not searched
    // inside), objects of an ignored class are skipped with their subtrees,
    // buttons are searched through their up, over and down looks.
    static std::vector<std::shared_ptr<platform::DisplayObject>> findClasses(
        const std::shared_ptr<platform::DisplayObject>& root, const std::string& artClass,
        const std::vector<std::string>& ignoredClasses = {});
    static std::shared_ptr<platform::DisplayObject> findClass(
        const std::shared_ptr<platform::DisplayObject>& root, const std::string& artClass,
        const std::vector<std::string>& ignoredClasses = {});
    static std::vector<std::shared_ptr<platform::DisplayObject>> buttonClasses(
        const std::shared_ptr<platform::DisplayObject>& button, const std::string& artClass,
        const std::vector<std::string>& ignoredClasses = {});
    // Every text field below root, searched the same way.
    static std::vector<std::shared_ptr<platform::TextField>> findTextFields(
        const std::shared_ptr<platform::DisplayObject>& root,
        const std::vector<std::string>& ignoredClasses = {});
    static void setButtonText(const std::shared_ptr<platform::DisplayObject>& button, const std::string& text,
                              const std::vector<std::string>& ignoredClasses = {});

    // ---- links ------------------------------------------------------------------------
    static void openUrl(const std::string& url, const std::optional<std::string>& urlName = std::nullopt,
                        const std::optional<std::string>& urlGroup = std::nullopt,
                        const std::string& target = "_blank");

    static inline const platform::ColorTransform GREY_TRANSFORM{0.5, 0.5, 0.5, 1, 100, 100, 100, 0};
    static inline const platform::ColorTransform NO_TRANSFORM{};

    // Clears the deferred calls and the log (tests).
    static void reset();

private:
    static double draw();
    static void addEntry(std::string entry);
    static void errorEntry(const std::string& text);
    // Chosen when a log call has no values, so the message stands alone.
    static std::string joinValues() { return ""; }
    // The first value is written without a comma and the fold puts one before each later value,
    // left to right: (1, "a", true) gives "1,a,true".
    template <class V, class... Rest>
    static std::string joinValues(const V& first, const Rest&... rest) {
        std::string s = logText(first);
        ((s += ',', s += logText(rest)), ...);
        return s;
    }
    // Works on the half-open range from lo up to but not including hi. Both halves finish before
    // the merge starts, which is why every level can share tmp. The number of draws varies,
    // because a merge stops drawing once one half runs out: three elements take two draws if the
    // lone left element goes first, otherwise three.
    template <class T>
    static void mergeSortRandom(std::vector<T>& v, std::vector<T>& tmp, size_t lo, size_t hi) {
        if (hi - lo < 2) return;
        size_t mid = lo + (hi - lo) / 2;
        mergeSortRandom(v, tmp, lo, mid);
        mergeSortRandom(v, tmp, mid, hi);
        size_t i = lo, j = mid, k = lo;
        while (i < mid && j < hi) {
            // compare(a, b) is a pick of (1, -1): r < 0.5 gives 1, which puts a after b.
            bool aAfterB = draw() < 0.5;
            // Only the chosen side of the conditional is evaluated, so exactly one of i and j
            // moves on per draw.
            tmp[k++] = aAfterB ? std::move(v[j++]) : std::move(v[i++]);
        }
        // At most one of these two loops has anything left to do; it moves the rest over in order
        // without drawing.
        while (i < mid)
            tmp[k++] = std::move(v[i++]);
        while (j < hi)
            tmp[k++] = std::move(v[j++]);
        // The merge moved the elements out of v, so they must be moved back before the caller's
        // level reads this range.
        for (size_t t = lo; t < hi; ++t)
            v[t] = std::move(tmp[t]);
    }
};

// ---- template bodies -----------------------------------------------------------------

template <class T>
std::optional<T> Utils::weightedRandom(const std::vector<T>& list,
                                       const std::function<double(const T&)>& getWeight) {
    if (list.empty()) return std::nullopt;
    // Both passes below read weights through this lambda, so they treat NaN and failures alike. A
    // getWeight that throws a std::exception is logged and counts as 0, which leaves that element
    // out instead of ending the pick.
    auto weightOf = [&](const T& e) -> double {
        try {
            double w = getWeight(e);
            // A NaN would pass the w <= 0 test in the second pass and turn sum into NaN, after
            // which no element could reach the target.
            return std::isnan(w) ? 0 : w;
        } catch (const std::exception& ex) {
            logError("Couldn't get weight for " + logText(e) + " in weightedRandom", ex);
            return 0;
        }
    };
    // Only positive weights make up the total: weights of 0 or below are never
    // picked, and must not shrink the others' chances.
    double total = 0;
    for (auto& e : list)
        total += std::max(0.0, weightOf(e));
    // Reached when every weight is zero, negative, NaN or failed. It returns before a random
    // number is asked for.
    if (total <= 0) {
        log("Total weight is 0 in weighted random.");
        return std::nullopt;
    }
    // Each element owns a stretch of the total as long as its weight. With weights {2, -1, 3} the
    // total is 5: a target of 1.5 stops at the first element, while 4 passes it (sum 2), skips the
    // second and stops at the third (sum 5).
    double target = getRandomNumber(0, total);
    double sum = 0;
    for (auto& e : list) {
        double w = weightOf(e);
        // Skipping here also matters for a target of exactly 0, which sum >= target would
        // otherwise let a leading element of weight 0 win.
        if (w <= 0) continue;
        sum += w;
        if (sum >= target) return e;
    }
    // sum repeats the additions that made total, in the same order, so with steady finite weights
    // and a target no greater than total the loop has already returned.
    logError("could not find a random item by weight", total, target, sum);
    return std::nullopt;
}

template <class T>
void Utils::addToVector(std::vector<T>& list, const T& item, bool atFront) {
    // Compiled in only for types that can be compared with nullptr, such as shared_ptr; a null one
    // is dropped. For an int the test vanishes, so 0 is added like any other number.
    if constexpr (requires { item == nullptr; }) {
        if (item == nullptr) return;
    }
    // Keeps the list free of repeats as long as it is filled through here. An item already present
    // stays where it is, even when atFront is set.
    if (vectorContains(list, item)) return;
    if (atFront)
        list.insert(list.begin(), item);
    else
        list.push_back(item);
}

// Returns a copy of item when something was removed and nullopt when nothing matched. By default
// only the first match goes; with all set, removing 4 from {4, 4, 5} leaves {5}. item is read
// again after the erase, so pass a separate value, not a reference into list.
template <class T>
std::optional<T> Utils::removeFromVector(const T& item, std::vector<T>& list, bool all) {
    bool found = false;
    for (auto it = list.begin(); it != list.end();) {
        if (*it == item) {
            // erase returns the position after the removed element, so the iterator is advanced
            // only in the other branch; advancing here too would skip an element.
            it = list.erase(it);
            found = true;
            if (!all) break;
        } else {
            ++it;
        }
    }
    if (!found) return std::nullopt;
    return item;
}

// The result follows the order and repeats of a: {1, 1, 2} with {1, 3} gives {1, 1}.
template <class T>
std::vector<T> Utils::intersection(const std::vector<T>& a, const std::vector<T>& b) {
    std::vector<T> r;
    for (auto& e : a) {
        // Blank entries never count as shared: strings for which isEmpty holds and null pointers
        // are passed over even if both lists have them. Other types go straight to the comparison.
        if constexpr (std::is_same_v<T, std::string>) {
            if (isEmpty(e)) continue;
        } else if constexpr (requires { e == nullptr; }) {
            if (e == nullptr) continue;
        }
        if (vectorContains(b, e)) r.push_back(e);
    }
    return r;
}

}  // namespace haldrune
