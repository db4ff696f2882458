#pragma once

// Named local stores: each store is one file in the data folder, holding one
// byte array. Writes are atomic: a crash at any moment leaves the old bytes
// or the new bytes, whole, never a mix.
//
// Main thread only (a background write runs on a thread of its own, and
// every other use of its store waits for it). One process owns the data
// folder at a time.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class StoreStatus {
    Ok,
    NoData,   // no file, or an empty one
    Corrupt,  // too large, or (for documents) not zlib or not XML
    // There, but it cannot be read at all (permission denied, an I/O error,
    // not a file). Such a store is never written over or removed in this
    // run: what it holds may still be the player's.
    Unreadable,
};

// What tells the bytes a store held when it was read from any it holds
// later: how many times this run had changed the store, and the file's
// identity (a write replaces the file).
struct StoreStamp {
    uint64_t changes = 0;
    uint64_t device = 0, inode = 0;
    int64_t size = -1, modifiedNs = 0;
    bool operator==(const StoreStamp&) const = default;
};

struct StoreRead {
    StoreStatus status = StoreStatus::NoData;
    std::vector<uint8_t> bytes;  // empty unless Ok
    std::string error;           // why it is Corrupt; never holds the bytes
};

struct StoreDocument {
    StoreStatus status = StoreStatus::NoData;
    pugi::xml_document doc;  // empty unless Ok
    std::string error;
    StoreStamp stamp;  // of the bytes read, when Ok
};

// The points between the steps of a write, in order. A test hook sees each.
enum class StoreWriteStep {
    TempOpened,       // the temporary file exists, empty
    TempHalfWritten,  // half of the new bytes are in it
    TempWritten,      // all of them
    TempSynced,       // flushed to the device
    TempVerified,     // read back and equal to the new bytes
    Renamed,          // the temporary file has replaced the store
    FolderSynced,     // the rename is flushed too
};

class LocalStore {
public:
    static constexpr size_t kMaxStoreBytes = size_t{32} << 20;
    static constexpr size_t kMaxNameLength = 64;

    // Default data folder, no hook.
    static void reset();

    // $XDG_DATA_HOME/haldrune2, else ~/.local/share/haldrune2, unless set.
    static void setDataDirectory(std::filesystem::path dir);
    static std::filesystem::path dataDirectory();

    // Letters, digits, '_' and '-', 1 to kMaxNameLength of them: such a name
    // always stays inside the data folder.
    static bool isValidName(std::string_view name);

    static StoreRead read(std::string_view name);
    // Replaces the store's bytes. False (with a reason in `error` when given)
    // when the new bytes could not be put in place; the old file is then
    // untouched. A failure after the rename (flushing the folder) also gives
    // false: the store then holds the new bytes, which may not survive a
    // power cut.
    static bool write(std::string_view name, std::span<const uint8_t> bytes, std::string* error = nullptr);
    // True when the store is gone afterwards (also when there was none).
    static bool remove(std::string_view name, std::string* error = nullptr);
    // Whether read() would find data (a non-empty file), without reading it.
    static bool exists(std::string_view name);
    // Whether the store still holds the bytes read with this stamp: nothing
    // was written over them, removed or kept aside since, nor is under way.
    static bool unchangedSince(std::string_view name, const StoreStamp& stamp);
    // Whether writes to the store are refused for the rest of the run,
    // because it was found Unreadable.
    static bool isProtected(std::string_view name);

    // How many copies of unreadable stores are kept, per store.
    static constexpr int kKeptCopies = 3;
    // Moves a store that could not be used out of the way, under a name of
    // its own (NAME-unreadable-N, N one above the newest kept), and drops the
    // oldest copies beyond kKeptCopies. Renaming needs no read, so this works
    // for a store of any size. The kept name is put in `keptAs`.
    static bool keepAside(std::string_view name, std::string* keptAs = nullptr, std::string* error = nullptr);

    // A store holding a zlib-compressed XML document. Anything stored in more
    // than `maxInflated` bytes, that does not inflate within `maxInflated`
    // bytes, that holds more than `maxElements` tags (counted before parsing)
    // or that does not parse is Corrupt. Texts
    // come back with the characters XML cannot hold turned into '?', so that
    // the document can always be written again.
    static StoreDocument readCompressedXml(std::string_view name, size_t maxInflated,
                                           size_t maxElements = SIZE_MAX);
    static bool writeCompressedXml(std::string_view name, const pugi::xml_document& doc,
                                   std::string* error = nullptr);

    // The same as writeCompressedXml for a document already serialised, with
    // the compression and the write on a background thread; `done` runs on
    // the main thread, from pollWrites(), with whether it worked and why not.
    // Until then every other use of the store (a read, a write, even exists)
    // waits for it. A store that may not be written gets `done` at once.
    using WriteDone = std::function<void(bool ok, const std::string& error)>;
    // Whether the game's saves use writeCompressedInBackground (the windowed
    // game; off by default, so that a save's outcome is known when it returns).
    static void setWritesInBackground(bool on);
    static bool writesInBackground();
    static void writeCompressedInBackground(std::string_view name, std::string text, WriteDone done);
    // Waits until no background write is under way.
    static void waitForWrites();
    // Once per frame on the main thread: runs the `done` of finished writes.
    static void pollWrites();
    // Before exit: every background write finished, and its `done` run.
    static void finishWrites();

    // A log-safe description of bytes: their length and a short escaped
    // prefix, e.g. `12 bytes "x\x9c\x01..."`.
    static std::string describeBytes(std::span<const uint8_t> bytes);

    // Tests: called at each step of every write. Returning false makes the
    // write fail at that step, as a failing disk would.
    using WriteStepHook = std::function<bool(StoreWriteStep)>;
    static void setWriteStepHook(WriteStepHook hook);
};

}  // namespace platform
