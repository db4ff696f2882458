/*
 * Moves the profile, the log and the saved games between XML documents and compressed local
 * stores. Loads go through readDocument, which turns a store into a status, a document and a
 * stamp; saves end in saveText, which refuses protected stores and oversized text, then hands the
 * bytes to the store's thread or writes them at once. A game saved at once is also read back, and
 * the old bytes return if that fails, so they have to be fetched before the write. Failed saves
 * share one counter, which limits how often the player is told.
 */
#include "haldrune/game/SaveManagerCookies.h"

#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "platform/services/local_store.h"
#include "platform/services/reset_registry.h"
#include "platform/services/xml_util.h"
#include "platform/services/zlib_util.h"

namespace haldrune {

using platform::LocalStore;
using platform::StoreStatus;

namespace {

int g_saveErrors = 0;

// Reading and saving use the same limit, so text accepted for a save is not too long to load
// again. A name that is neither the profile nor the log gets the limit for games.
size_t maxInflated(const std::string& store) {
    if (store == SaveManagerCookies::PLAYER_COOKIE) return SaveManagerCookies::MAX_PLAYER_XML_BYTES;
    if (store == SaveManagerCookies::LOG_COOKIE) return SaveManagerCookies::MAX_LOG_XML_BYTES;
    return SaveManagerCookies::MAX_FORT_XML_BYTES;
}

NoticeMenu* noticeMenu() {
    return Context::gui && Context::gui->noticeMenu ? Context::gui->noticeMenu.get() : nullptr;
}

}  // namespace

// The document is set only with status Ok. The status lets callers tell an empty store from a
// corrupt one, which a null document alone cannot.
struct SaveManagerCookies::Read {
    StoreStatus status = StoreStatus::NoData;
    XmlDocPtr doc;
    platform::StoreStamp stamp;
};

// The tag limit applies only to stores whose name starts with the fort prefix; for the others
// SIZE_MAX leaves the count open.
SaveManagerCookies::Read SaveManagerCookies::readDocument(const std::string& store) {
    const bool fortStore = store.starts_with(FORT_COOKIE_PREFIX);
    platform::StoreDocument r =
        LocalStore::readCompressedXml(store, maxInflated(store), fortStore ? MAX_FORT_XML_TAGS : SIZE_MAX);
    if (r.status == StoreStatus::Ok) {
        // Whatever loads must fit when written back: a profile or log that
        // would not could never change again.
        if (store == PLAYER_COOKIE || store == LOG_COOKIE) {
            // Serializing can lengthen a text: a bare > may come back as &gt;, four bytes for one.
            // A document just under the limit when read can therefore exceed it when written.
            const size_t size = platform::serializeXml(r.doc, "").size();
            if (size > maxInflated(store)) {
                Utils::logError(
                    "problem while uncompressing and reading cookie xml. ",
                    store + ": written back it would be " + std::to_string(size) + " bytes, above the limit");
                return {StoreStatus::Corrupt, nullptr, {}};
            }
        }
        return {StoreStatus::Ok, std::make_shared<pugi::xml_document>(std::move(r.doc)), r.stamp};
    }
    // The reason names the store and describes its bytes without copying them.
    if (r.status == StoreStatus::Corrupt)
        Utils::logError("problem while uncompressing and reading cookie xml. ", r.error);
    if (r.status == StoreStatus::Unreadable)
        Utils::logError("The store could not be read and is left as it is for this run: ", r.error);
    // NoData gets here without a log line, because an empty store is normal; the caller decides
    // what it means.
    return {r.status, nullptr, {}};
}

XmlDocPtr SaveManagerCookies::loadXml(const std::string& store) {
    return readDocument(store).doc;
}

bool SaveManagerCookies::saveXml(const std::string& store, const pugi::xml_document& doc, std::string* error,
                                 const std::function<void(const std::string&)>& failedLater) {
    std::string text;
    try {
        text = platform::serializeXml(doc, "");
    } catch (const std::exception& e) {
        cookieSaveError("Couldn't save cookie: " + store + ": " + e.what());
        if (error) *error = store + ": " + e.what();
        return false;
    }
    return saveText(store, std::move(text), error, failedLater);
}

// In the background, true means only that the text was handed over; a later failure reaches
// failedLater, not error. When written at once, the result is final on return and failedLater is
// not called.
bool SaveManagerCookies::saveText(const std::string& store, std::string text, std::string* error,
                                  const std::function<void(const std::string&)>& failedLater) {
    auto failed = [&](const std::string& why) {
        cookieSaveError("Couldn't save cookie: " + why);
        if (error) *error = why;
        return false;
    };
    // Logged when it was found; the player plays on without it.
    if (LocalStore::isProtected(store)) {
        // This exit bypasses failed(), so a protected store neither raises the error count nor
        // shows a notice; the caller still gets the reason.
        if (error) *error = store + ": left as it was, since it could not be read";
        return false;
    }
    try {
        // A document too large to be read back must not replace a good one.
        if (text.size() > maxInflated(store))
            return failed(store + ": the document is " + std::to_string(text.size()) +
                          " bytes, above the limit");
        if (LocalStore::writesInBackground()) {
            // The document is done with here; the bytes are compressed and
            // written on the store's thread, and a failure reported later.
            LocalStore::writeCompressedInBackground(store, std::move(text),
                                                    [failedLater](bool ok, const std::string& why) {
                                                        // The callback can run after saveText has returned,
                                                        // so it holds its own copy of failedLater instead of
                                                        // the reference.
                                                        if (ok) return;
                                                        cookieSaveError("Couldn't save cookie: " + why);
                                                        if (failedLater) failedLater(why);
                                                    });
            return true;
        }
        const auto packed =
            platform::zlibCompress({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        std::string why;
        if (!LocalStore::write(store, packed, &why)) return failed(why);
        return true;
    } catch (const std::exception& e) {
        return failed(store + ": " + e.what());
    }
}

void SaveManagerCookies::cookieSaveError(const std::optional<std::string>& message) {
    // The count rises before the test: errors 1 and 2 are logged and shown, the third returns
    // here. Silenced errors still count in saveErrors().
    if (++g_saveErrors > 2) return;
    if (message) Utils::logError(*message);
    if (auto* notice = noticeMenu()) notice->showNotice(STORAGE_ERROR_NOTICE);
}

int SaveManagerCookies::saveErrors() {
    return g_saveErrors;
}

void SaveManagerCookies::keepUnreadable(const std::string& store) {
    if (!LocalStore::exists(store) || LocalStore::isProtected(store)) return;
    std::string aside, error;
    if (LocalStore::keepAside(store, &aside, &error))
        Utils::log("Kept the unreadable store " + store + " as " + aside);
    else
        Utils::logError("Couldn't keep the unreadable store " + store + ": " + error);
}

std::string SaveManagerCookies::fortCookieName(int slot) {
    return FORT_COOKIE_PREFIX + std::to_string(slot);
}

bool SaveManagerCookies::validSlot(int slot) {
    if (slot >= 0 && slot < NUM_SLOTS) return true;
    Utils::logError("Invalid save slot: ", slot);
    return false;
}

XmlDocPtr SaveManagerCookies::loadPlayer() {
    Read r = readDocument(PLAYER_COOKIE);
    if (r.doc) return r.doc;
    if (r.status == StoreStatus::Corrupt || r.status == StoreStatus::Unreadable) {
        Utils::logError("playerCookie data could not be loaded in loadPlayer");
        // The caller goes on with defaults and later saves them, which would overwrite these bytes
        // if they were not set aside first.
        keepUnreadable(PLAYER_COOKIE);
    }
    Utils::log("first time loading player data.");
    return nullptr;
}

void SaveManagerCookies::savePlayer(const pugi::xml_document& doc) {
    // The result is dropped; a failure shows only through the log and notice of cookieSaveError.
    saveXml(PLAYER_COOKIE, doc);
}

XmlDocPtr SaveManagerCookies::loadFort(int slot, bool showError) {
    XmlDocPtr doc = readFort(slot).doc;
    // The range is tested again because validSlot has already logged a bad slot, which must not
    // raise the fatal notice. Callers that merely probe a slot pass showError as false.
    if (!doc && showError && slot >= 0 && slot < NUM_SLOTS) {
        Utils::logError("found byte cookie data during load but could not convert to xml, load failed.",
                        "saveSlot", slot);
        if (auto* notice = noticeMenu()) notice->showFatalError(CORRUPT_SAVE_NOTICE);
    }
    return doc;
}

bool SaveManagerCookies::saveFort(const pugi::xml_document& doc, int slot, std::string* error,
                                  const std::function<void(const std::string&)>& failedLater) {
    return saveFort(platform::serializeXml(doc, ""), slot, error, failedLater);
}

bool SaveManagerCookies::saveFort(std::string text, int slot, std::string* error,
                                  const std::function<void(const std::string&)>& failedLater) {
    if (!validSlot(slot)) {
        if (error) *error = "no save slot " + std::to_string(slot);
        return false;
    }
    const std::string store = fortCookieName(slot);
    // In the background the store's own check (the bytes read back the same
    // before they replace the old ones) is the check: the old game is not
    // read to be written over.
    if (LocalStore::writesInBackground()) return saveText(store, std::move(text), error, failedLater);
    // The old game's bytes, kept until the new one has read back.
    Read old = readDocument(store);
    platform::StoreRead oldBytes;
    if (old.doc) {
        // The stored bytes are kept as they are, so a revert needs no new serializing or
        // compressing.
        oldBytes = LocalStore::read(store);
    } else {
        Utils::log("currentFortCookie data was not XML, saving for the first time.");
        if (old.status == StoreStatus::Corrupt) keepUnreadable(store);
    }
    if (!saveText(store, std::move(text), error)) return false;
    // Reading back applies every check of a normal load, including the tag limit, which saveText
    // does not test.
    if (loadXml(store)) return true;
    Utils::logError("Just saved fort but new xml is null, reverting.");
    if (error) *error = store + ": the saved game did not read back";
    std::string why;
    // If the slot was empty before, there is nothing to put back, so the new store is removed and
    // the slot is empty again. The save counts as failed even when the revert succeeds.
    bool restored = oldBytes.status == StoreStatus::Ok ? LocalStore::write(store, oldBytes.bytes, &why)
                                                       : LocalStore::remove(store, &why);
    if (!restored) cookieSaveError("Couldn't save cookie: " + why);
    return false;
}

SaveManagerCookies::FortRead SaveManagerCookies::readFort(int slot) {
    if (!validSlot(slot)) return {};
    Read r = readDocument(fortCookieName(slot));
    return {slot, std::move(r.doc), r.stamp};
}

bool SaveManagerCookies::unchangedSince(int slot, const platform::StoreStamp& stamp) {
    return slot >= 0 && slot < NUM_SLOTS && LocalStore::unchangedSince(fortCookieName(slot), stamp);
}

bool SaveManagerCookies::hasFort(int slot) {
    return loadFort(slot, false) != nullptr;
}

// A position in the list is not a slot number: with games in slots 0 and 2 only, the second entry
// is slot 2. The entries added to games follow the same order and carry their slot.
std::vector<XmlDocPtr> SaveManagerCookies::loadFortList(std::vector<FortRead>* games) {
    std::vector<XmlDocPtr> list;
    for (int slot = 0; slot < NUM_SLOTS; ++slot) {
        FortRead read = readFort(slot);
        if (!read.doc) continue;
        pugi::xml_node synopsis = read.doc->document_element().child("synopsis");
        if (!synopsis) continue;
        auto summary = std::make_shared<pugi::xml_document>();
        // A node lives only as long as its document, so the synopsis is copied into one of its own
        // and the full game need not stay in memory.
        summary->append_copy(synopsis);
        list.push_back(std::move(summary));
        if (games) games->push_back(std::move(read));
    }
    return list;
}

std::string SaveManagerCookies::loadLog() {
    Read r = readDocument(LOG_COOKIE);
    if (r.status == StoreStatus::NoData) {
        Utils::log("No cookie log found.");
        return "";
    }
    if (!r.doc) {
        Utils::logError("Couldn't parse xml in log cookie");
        return "";
    }
    // A missing element yields an empty node in pugixml, so a document without data gives an empty
    // log.
    return r.doc->document_element().child("data").text().get();
}

void SaveManagerCookies::saveLog(const std::string& text) {
    pugi::xml_document doc;
    doc.append_child("savelog").append_child("data").text().set(
        platform::xmlSafeText(text).c_str());  // the log can hold any byte
    saveXml(LOG_COOKIE, doc);
}

void SaveManagerCookies::reset() {
    g_saveErrors = 0;
}

namespace {
const platform::ResetRegistrar registered("SaveManagerCookies", &SaveManagerCookies::reset);
}  // namespace

}  // namespace haldrune
