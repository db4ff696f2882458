#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/local_store.h"

namespace haldrune {

using XmlDocPtr = std::shared_ptr<pugi::xml_document>;

// The only code that touches the local stores: the profile, four game slots
// (0 the autosave, 1 to 3 manual saves) and the debug log, each one XML
// document compressed in the zlib format. It counts storage failures and
// shows the player the first two of a run.
class SaveManagerCookies {
public:
    static inline const std::string PLAYER_COOKIE = "Haldrune2_Player";
    static inline const std::string FORT_COOKIE_PREFIX = "Haldrune2_Fort_";
    static inline const std::string LOG_COOKIE = "Haldrune2_Log";
    static constexpr int NUM_SLOTS = 4;
    static inline const std::string STORAGE_ERROR_NOTICE =
        "Error while loading/saving game. Try deleting apps to free up disk space.";
    static inline const std::string CORRUPT_SAVE_NOTICE = "Error - your savegame is corrupt. Sorry. :(";
    // Where an unreadable store is kept before it is written over: this and
    // a number, the newest few (platform::LocalStore::keepAside).
    static inline const std::string UNREADABLE_SUFFIX = "-unreadable-";

    // Caps on a document's size once inflated; larger ones are unreadable,
    // and are never written.
    static constexpr size_t MAX_PLAYER_XML_BYTES = size_t{256} << 10;
    static constexpr size_t MAX_LOG_XML_BYTES = size_t{1} << 20;
    // A huge city at day 300 is about 150 KB of XML in 12,700 tags, 13 KB
    // stored. The caps leave a long game more than twenty-five times that
    // (and room for a game at every count cap of SavedGameCheck), and keep a
    // hostile slot to a few milliseconds and a few tens of MB: the tags are
    // counted before anything is parsed.
    static constexpr size_t MAX_FORT_XML_BYTES = size_t{4} << 20;
    static constexpr size_t MAX_FORT_XML_TAGS = 500'000;

    static XmlDocPtr loadPlayer();
    static void savePlayer(const pugi::xml_document& doc);
    // None for a slot that holds no readable game; with showError the
    // player is told the save is corrupt and the game returns to the menu.
    static XmlDocPtr loadFort(int slot, bool showError = true);
    // Writes the game and reads it back; when that fails the slot's previous
    // game is put back. True when the new game is in the slot; otherwise the
    // reason is put in `error` when given.
    // With the stores writing in the background, true means the write is
    // under way: a failure is counted and reported later, on the main
    // thread, and then given to `failedLater`.
    static bool saveFort(const pugi::xml_document& doc, int slot, std::string* error = nullptr,
                         const std::function<void(const std::string&)>& failedLater = {});
    // The same for a document given as its text.
    static bool saveFort(std::string text, int slot, std::string* error = nullptr,
                         const std::function<void(const std::string&)>& failedLater = {});
    static bool hasFort(int slot);
    // A slot's game as it was read (none when unreadable, which is logged),
    // and what tells whether the slot changed after.
    struct FortRead {
        int slot = -1;
        XmlDocPtr doc;
        platform::StoreStamp stamp;
    };
    static FortRead readFort(int slot);
    // Whether the slot still holds the game read with this stamp: nothing
    // was written over it, removed or kept aside since, nor is being written.
    static bool unchangedSince(int slot, const platform::StoreStamp& stamp);
    // The first `synopsis` element of each readable game, slots 0 to 3 in
    // order, each as the root of a document of its own. With `games`, the
    // whole games listed are put there.
    static std::vector<XmlDocPtr> loadFortList(std::vector<FortRead>* games = nullptr);
    static std::string loadLog();
    static void saveLog(const std::string& text);

    // A store's document, or none (corruption is logged, absence is not).
    static XmlDocPtr loadXml(const std::string& store);
    // False after a failure, which is counted and reported (and put in
    // `error` when given).
    static bool saveXml(const std::string& store, const pugi::xml_document& doc, std::string* error = nullptr,
                        const std::function<void(const std::string&)>& failedLater = {});
    static bool saveText(const std::string& store, std::string text, std::string* error = nullptr,
                         const std::function<void(const std::string&)>& failedLater = {});
    static std::string fortCookieName(int slot);
    // Moves an unreadable store aside, so that writing a fresh document
    // over it never loses what might still be recovered. A store that could
    // not be read at all stays where it is.
    static void keepUnreadable(const std::string& store);
    // Counts a storage failure; the first two of a run are logged and shown.
    static void cookieSaveError(const std::optional<std::string>& message);
    static int saveErrors();

    // No failures counted (tests).
    static void reset();

private:
    struct Read;
    static Read readDocument(const std::string& store);
    static bool validSlot(int slot);
};

}  // namespace haldrune
