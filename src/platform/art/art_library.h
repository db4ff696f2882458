#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display_object.h"

namespace platform {

namespace art {
struct ArtClass;
}

// A fault in an art file. The message names the file, the line and the
// element ("<g data-name=\"anim\">") where the loader found it.
class ArtError : public std::runtime_error {
public:
    ArtError(std::filesystem::path file, int line, std::string element, std::string reason);

    const std::filesystem::path& file() const { return file_; }
    int line() const { return line_; }                       // 0 when not tied to a line
    const std::string& element() const { return element_; }  // "" when not tied to an element
    const std::string& reason() const { return reason_; }

private:
    std::filesystem::path file_;
    int line_;
    std::string element_;
    std::string reason_;
};

// The art classes of the game, read from SVG files (docs/art.md gives the
// conventions) or defined by code. Used from the main thread.
class ArtLibrary {
public:
    static ArtLibrary& instance();
    // Forgets every class (tests).
    static void reset();

    ArtLibrary();
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // Reads every class of one file. Nothing of the file is kept when it
    // fails: a missing or malformed file, a convention it breaks, or a class
    // that is already known.
    void loadFile(const std::filesystem::path& file);
    // Every *.svg of a directory, in sorted order. Stops at the first bad file
    // (the files before it stay loaded).
    void loadDirectory(const std::filesystem::path& dir);
    // Like loadDirectory, but a file is only indexed now (the names of its
    // classes) and read whole when one of its classes is first made. A file
    // that cannot be indexed is read at once. The faults that only reading
    // whole finds surface at that first use, as an ArtError from create().
    void indexDirectory(const std::filesystem::path& dir);
    void indexFile(const std::filesystem::path& file);

    // Reads the files of those classes that are still pending on a worker
    // thread, so that their first create() finds them read (or waits for the
    // one under way). Nothing else changes: a fault surfaces at that first
    // use, as it would have.
    void readAhead(const std::vector<std::string>& classes);

    bool has(std::string_view cls) const;
    // A fresh instance every call, with its class in artClass(); nullptr for
    // an unknown class.
    DisplayObjectPtr create(std::string_view cls);
    // A class made by code (test fixtures). Replaces a class of that name.
    void define(std::string cls, std::function<DisplayObjectPtr()> factory);
    // Every class, sorted.
    std::vector<std::string> classNames() const;
    // The file a class was read from; empty for classes defined by code and
    // unknown classes.
    std::filesystem::path fileOf(std::string_view cls) const;

private:
    struct Entry {
        std::shared_ptr<const art::ArtClass> art;
        std::function<DisplayObjectPtr()> factory;
        // An indexed class not read yet: the file to read.
        std::filesystem::path pending;
    };
    static std::vector<std::filesystem::path> svgFiles(const std::filesystem::path& dir);
    // Reads the file of a pending class; its classes replace the pending ones.
    void readPending(const std::filesystem::path& file);
    // Throws when a class of `file` is already known from elsewhere.
    void checkNew(const std::filesystem::path& file, const std::string& cls, int line) const;
    std::map<std::string, Entry, std::less<>> classes_;
    class ReadAhead;
    std::unique_ptr<ReadAhead> ahead_;
};

}  // namespace platform
