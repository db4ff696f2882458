/*
 * Checks LocalStore, a store of named byte blocks kept as files, against a real folder that each
 * fixture test makes for itself and deletes afterwards. The tests drive it from two sides: through
 * its own calls, and by planting, changing or listing files directly where a state can't be made
 * through those calls. Interrupted writes are produced with a step hook, which can stop a write by
 * returning false or kill a forked process at a chosen step. The later tests build on plain reads
 * and writes: compressed XML, background writes with reported outcomes, read stamps, protected
 * stores and stores kept aside. LocalStore's state is static, so the reset and folder setup around
 * each test keep one test's state out of the next.
 */
#include "platform/services/local_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include "platform/services/zlib_util.h"
#include "test_bytes.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/xml_util.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testbytes::Bytes;
using testbytes::bytesOf;
using testbytes::randomBytes;

// In the order a write goes through them, so the loops below interrupt a write at each of these
// points in turn.
const StoreWriteStep kAllSteps[] = {
    StoreWriteStep::TempOpened,   StoreWriteStep::TempHalfWritten, StoreWriteStep::TempWritten,
    StoreWriteStep::TempSynced,   StoreWriteStep::TempVerified,    StoreWriteStep::Renamed,
    StoreWriteStep::FolderSynced,
};
// From the rename on, the new bytes stand under the store's name, so an interruption there can no
// longer bring the old ones back.
bool replacesTheStore(StoreWriteStep s) {
    return s == StoreWriteStep::Renamed || s == StoreWriteStep::FolderSynced;
}

class LocalStoreTest : public ::testing::Test {
protected:
    // The pattern is a local array because mkdtemp writes the final name over the X's. The reset
    // has to come before setDataDirectory, since a reset also drops a folder set earlier.
    void SetUp() override {
        char pattern[] = "/tmp/haldrune-store-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        dir_ = root_ / "data";  // made by the first write
        LocalStore::reset();
        LocalStore::setDataDirectory(dir_);
    }
    void TearDown() override {
        // The store lets go of the folder before the folder is deleted.
        LocalStore::reset();
        fs::remove_all(root_);
    }

    // Every file in the test's folder, the data folder included.
    std::vector<std::string> allFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            names.push_back(fs::relative(e.path(), root_).string());
        // Directory iteration has no fixed order, so the names are sorted to compare with literal
        // lists. The sort is by byte, which puts "data/Slot" before "data/notes.txt". Folders are
        // listed as entries of their own.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Goes round LocalStore to plant contents its write would not produce. The data folder may not
    // exist yet, hence the create_directories. The stream is a temporary, so the file is closed,
    // and its bytes flushed, by the end of the statement.
    void writeRaw(const std::string& name, const Bytes& bytes) {
        fs::create_directories(dir_);
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Compares with == inside EXPECT_TRUE so that a failure prints a size instead of dumping up to
    // 300000 bytes. The ASSERT leaves only this helper; the calling test goes on.
    void expectHolds(const std::string& name, const Bytes& bytes) {
        StoreRead r = LocalStore::read(name);
        ASSERT_EQ(r.status, StoreStatus::Ok) << r.error;
        EXPECT_TRUE(r.bytes == bytes) << "store holds " << r.bytes.size() << " bytes";
    }

    fs::path root_, dir_;
};

TEST_F(LocalStoreTest, WritesReadsAndReplaces) {
    EXPECT_TRUE(LocalStore::write("Haldrune2_Fort_1", bytesOf("first game, long")));
    EXPECT_TRUE(LocalStore::write("Haldrune2_Fort_1", bytesOf("second")));
    expectHolds("Haldrune2_Fort_1", bytesOf("second"));
    EXPECT_TRUE(LocalStore::exists("Haldrune2_Fort_1"));
    EXPECT_EQ(allFiles(), (std::vector<std::string>{"data", "data/Haldrune2_Fort_1"})) << "no temporary left";
    // Mode 0600: group and others get no access. The mask drops bits outside the ordinary
    // permission bits.
    EXPECT_EQ(fs::status(dir_ / "Haldrune2_Fort_1").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LocalStoreTest, MissingOrEmptyStoresHoldNoData) {
    writeRaw("Empty", {});
    EXPECT_TRUE(LocalStore::write("WrittenEmpty", {}));
    // A missing file, an empty file made elsewhere and an empty write look alike to a caller:
    // NoData, not Ok with zero bytes.
    for (const char* name : {"Never", "Empty", "WrittenEmpty"}) {
        StoreRead r = LocalStore::read(name);
        EXPECT_EQ(r.status, StoreStatus::NoData) << name;
        EXPECT_TRUE(r.bytes.empty()) << name;
        EXPECT_FALSE(LocalStore::exists(name)) << name;
    }
}

TEST_F(LocalStoreTest, OversizedOrUnreadableStoresAreCorrupt) {
    fs::create_directories(dir_);
    // A folder under a store's name makes the read itself fail, which is a different result from
    // contents that are refused.
    fs::create_directory(dir_ / "Folder");
    // The limit is inclusive: exactly kMaxStoreBytes reads as Ok, one byte more is Corrupt.
    for (auto [name, size] : {std::pair{"AtLimit", LocalStore::kMaxStoreBytes},
                              std::pair{"OverLimit", LocalStore::kMaxStoreBytes + 1}}) {
        int fd = ::open((dir_ / name).c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);  // sparse: quick to make
        ::close(fd);
    }
    EXPECT_EQ(LocalStore::read("AtLimit").status, StoreStatus::Ok);
    EXPECT_EQ(LocalStore::read("OverLimit").status, StoreStatus::Corrupt);
    EXPECT_EQ(LocalStore::read("Folder").status, StoreStatus::Unreadable);
    EXPECT_FALSE(LocalStore::read("Folder").error.empty());

    EXPECT_TRUE(LocalStore::write("Slot", bytesOf("old")));
    // The refusal has to come before the old file is touched, which the read below confirms.
    EXPECT_FALSE(LocalStore::write("Slot", Bytes(LocalStore::kMaxStoreBytes + 1, 1)))
        << "a store that could not be read back is never written";
    expectHolds("Slot", bytesOf("old"));
}

TEST_F(LocalStoreTest, OnlyPlainNamesAreStores) {
    const std::string longest(LocalStore::kMaxNameLength, 'n');
    for (std::string name : {std::string("Haldrune2_Player"), std::string("a-b_9"), longest}) {
        EXPECT_TRUE(LocalStore::isValidName(name)) << name;
        EXPECT_TRUE(LocalStore::write(name, bytesOf("x"))) << name;
    }
    // With no dots or slashes allowed, a name can't lead out of the data folder, and a store can't
    // share a name with another store's ".tmp" file. The last entry passes its length because a
    // plain literal would end at the zero byte and become the valid name "a".
    const std::string refused[] = {
        "",          ".",           "..",
        "../escape", "a/b",         "/etc/passwd",
        "a.b",       "a b",         "a\\b",
        "name\n",    "x.tmp",       "\xc3\xa4",
        "~",         longest + "n", std::string("a\0b", 3),
    };
    for (const auto& name : refused) {
        std::string error;
        EXPECT_FALSE(LocalStore::isValidName(name)) << name;
        EXPECT_FALSE(LocalStore::write(name, bytesOf("x"), &error)) << name;
        EXPECT_NE(error.find("invalid store name"), std::string::npos) << error;
        // A bad name reads as Corrupt rather than NoData, so it isn't mistaken for a store that
        // was simply not written yet.
        EXPECT_EQ(LocalStore::read(name).status, StoreStatus::Corrupt) << name;
        EXPECT_FALSE(LocalStore::exists(name)) << name;
        EXPECT_FALSE(LocalStore::remove(name)) << name;
    }
    // Three valid stores plus the entry for the data folder itself make 4.
    EXPECT_EQ(allFiles().size(), 4u) << "only the valid stores and their folder";
}

TEST_F(LocalStoreTest, RemoveLeavesNoStore) {
    ASSERT_TRUE(LocalStore::write("Gone", bytesOf("x")));
    EXPECT_TRUE(LocalStore::remove("Gone"));
    EXPECT_FALSE(LocalStore::exists("Gone"));
    EXPECT_EQ(LocalStore::read("Gone").status, StoreStatus::NoData);
    EXPECT_TRUE(LocalStore::remove("Gone")) << "nothing to remove is no failure";
}

// A crash at any point of a write leaves the old bytes or the new ones,
// whole: before the rename the old, from the rename on the new.
TEST_F(LocalStoreTest, KilledWriterLeavesOldOrNewBytesWhole) {
    // The two differ in content and length. The new bytes are the shorter, so writing over the old
    // file in place would show up as a leftover tail.
    const Bytes oldBytes = randomBytes(300000, 1), newBytes = randomBytes(200000, 2);
    for (StoreWriteStep step : kAllSteps) {
        SCOPED_TRACE(static_cast<int>(step));
        // Also shows that a write succeeds over the temporary that the previous round's killed
        // child may have left.
        ASSERT_TRUE(LocalStore::write("Haldrune2_Fort_0", oldBytes));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set in the child only, so the parent's writes run without a hook. SIGKILL can't be
            // caught, so no cleanup code runs, as in a real crash.
            LocalStore::setWriteStepHook([step](StoreWriteStep s) {
                if (s == step) ::raise(SIGKILL);
                return true;
            });
            LocalStore::write("Haldrune2_Fort_0", newBytes);
            ::_exit(3);  // the hook should have killed us
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Proves that the step was reached. An exit status of 3 would mean the write returned
        // without the hook ever seeing this step.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        expectHolds("Haldrune2_Fort_0", replacesTheStore(step) ? newBytes : oldBytes);
    }
    // A temporary left by the last crash does not get in the way.
    ASSERT_TRUE(LocalStore::write("Haldrune2_Fort_0", bytesOf("after")));
    expectHolds("Haldrune2_Fort_0", bytesOf("after"));
    EXPECT_EQ(allFiles(), (std::vector<std::string>{"data", "data/Haldrune2_Fort_0"}));
}

// ---- writes in the background ---------------------------------------------------------

std::string documentText(int n) {
    // The number goes into the day and into every square's id (for n = 5 the ids run 0, 5, ...
    // 9995), so texts for different days differ throughout. The 2000 squares give a write some
    // real work.
    pugi::xml_document doc;
    auto root = doc.append_child("fort");
    root.append_child("day").text().set(n);
    for (int i = 0; i < 2000; ++i)
        root.append_child("square").append_attribute("id").set_value(i * n);
    return serializeXml(doc, "");
}

// Gives 0 when the day is missing or isn't a number. The tests write days from 1 up, so 0 can't
// pass for a saved game.
int dayOf(const StoreDocument& d) {
    return d.doc.document_element().child("day").text().as_int();
}

TEST_F(LocalStoreTest, ABackgroundWriteIsWaitedForByEveryUseOfItsStore) {
    std::vector<std::pair<bool, std::string>> outcomes;
    // Holds a reference to the local vector, so each queued write must have reported before the
    // test returns.
    auto note = [&](bool ok, const std::string& why) { outcomes.push_back({ok, why}); };
    for (int day = 1; day <= 5; ++day)
        LocalStore::writeCompressedInBackground("Haldrune2_Fort_0", documentText(day), note);
    // A read of the store waits for the last write to it.
    StoreDocument back = LocalStore::readCompressedXml("Haldrune2_Fort_0", 1 << 20);
    ASSERT_EQ(back.status, StoreStatus::Ok);
    EXPECT_EQ(dayOf(back), 5);
    // The outcomes arrive on the thread that polls, in order.
    EXPECT_TRUE(outcomes.empty());
    LocalStore::pollWrites();
    // One outcome per queued write: five quick writes to the same store are not merged in the
    // reports.
    ASSERT_EQ(outcomes.size(), 5u);
    for (auto& [ok, why] : outcomes)
        EXPECT_TRUE(ok) << why;

    // A write that fails leaves the old bytes and says why, later.
    outcomes.clear();
    // Returning false stops the write after the temporary was checked but before the rename, the
    // last point at which the old bytes still stand.
    LocalStore::setWriteStepHook([](StoreWriteStep s) { return s != StoreWriteStep::TempVerified; });
    LocalStore::writeCompressedInBackground("Haldrune2_Fort_0", documentText(6), note);
    // Clearing the hook right after queuing must not let the write through; the failure is still
    // expected below.
    LocalStore::setWriteStepHook(nullptr);
    EXPECT_TRUE(LocalStore::exists("Haldrune2_Fort_0"));
    EXPECT_EQ(dayOf(LocalStore::readCompressedXml("Haldrune2_Fort_0", 1 << 20)), 5);
    LocalStore::pollWrites();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].first);
    // The reason names the store and the stage, as the callback itself is not told which write it
    // belongs to.
    EXPECT_NE(outcomes[0].second.find("Haldrune2_Fort_0: interrupted after checking"), std::string::npos);

    // The end of a run waits for every write and reports it.
    outcomes.clear();
    for (int slot = 1; slot <= 3; ++slot)
        LocalStore::writeCompressedInBackground("Haldrune2_Fort_" + std::to_string(slot), documentText(slot),
                                                note);
    // Waits and also delivers the outcomes, so no pollWrites is needed here, unlike after a read.
    LocalStore::finishWrites();
    EXPECT_EQ(outcomes.size(), 3u);
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(dayOf(LocalStore::readCompressedXml("Haldrune2_Fort_" + std::to_string(slot), 1 << 20)),
                  slot);
    // A store that may not be written is refused at once.
    outcomes.clear();
    LocalStore::writeCompressedInBackground("../outside", documentText(1), note);
    // No poll comes before this check: the callback for a refused name has run by the time the
    // call returns.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].first);
}

// Kills a process that autosaves over and over, at 400 moments spread over
// its writes: the slot always holds one whole game, the old or a new one.
TEST_F(LocalStoreTest, KillsDuringBackgroundWritesLeaveTheSlotWhole) {
    // The slot must hold a whole game before the first kill, because a child may die before its
    // own first write is done.
    LocalStore::writeCompressedInBackground("Haldrune2_Fort_0", documentText(1), {});
    LocalStore::finishWrites();
    // A fixed seed repeats the same delays on each run, though where a kill lands within a write
    // still depends on timing.
    std::mt19937 random(400);
    int killedWhileWriting = 0;
    for (int kill = 0; kill < 400; ++kill) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Has no exit of its own; the parent's SIGKILL ends it. Waiting in each turn keeps
            // writes from piling up.
            for (int day = 2;; ++day) {
                LocalStore::writeCompressedInBackground("Haldrune2_Fort_0", documentText(day), {});
                LocalStore::waitForWrites();
            }
        }
        ::usleep(std::uniform_int_distribution<int>(0, 6000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A temporary still there means the kill fell before the rename. It has to be counted
        // before the read below, which is the first use of the store since the reset and removes
        // it.
        if (fs::exists(dir_ / "Haldrune2_Fort_0.tmp")) ++killedWhileWriting;
        StoreDocument d = LocalStore::readCompressedXml("Haldrune2_Fort_0", 1 << 20);
        ASSERT_EQ(d.status, StoreStatus::Ok) << "after kill " << kill << ": " << d.error;
        // Each child starts again at day 2, so the day may go down from one round to the next.
        // Only a real day, 1 or more, can be expected.
        ASSERT_GE(dayOf(d), 1) << kill;
        // The next run starts clean: its first use of the store removes the leftover.
        LocalStore::reset();
        LocalStore::setDataDirectory(dir_);
    }
    // Many kills fell in the middle of a write, not between two.
    EXPECT_GT(killedWhileWriting, 40) << killedWhileWriting;
}

TEST_F(LocalStoreTest, FailedWriteKeepsTheOldBytesAndCleansUp) {
    for (StoreWriteStep step : kAllSteps) {
        SCOPED_TRACE(static_cast<int>(step));
        ASSERT_TRUE(LocalStore::write("Slot", bytesOf("old bytes")));
        // Unlike a kill, a false from the hook lets the write return, so it is expected to remove
        // its own temporary.
        LocalStore::setWriteStepHook([step](StoreWriteStep s) { return s != step; });
        std::string error;
        EXPECT_FALSE(LocalStore::write("Slot", bytesOf("new bytes!"), &error));
        EXPECT_NE(error.find("Slot: "), std::string::npos) << error;
        LocalStore::setWriteStepHook(nullptr);
        // A write stopped after the rename still returns false although the new bytes are in
        // place. A caller can't take false as proof that the old ones remain.
        expectHolds("Slot", replacesTheStore(step) ? bytesOf("new bytes!") : bytesOf("old bytes"));
        EXPECT_EQ(allFiles(), (std::vector<std::string>{"data", "data/Slot"}));
    }
}

TEST_F(LocalStoreTest, BytesThatDoNotReadBackAreNeverPutInPlace) {
    ASSERT_TRUE(LocalStore::write("Slot", bytesOf("old bytes")));
    const fs::path temp = dir_ / "Slot.tmp";
    // Runs between the sync and the check of the temporary. Opening with ios::in keeps the file
    // from being truncated, so only its first byte changes: "new bytes" becomes "Xew bytes". The
    // length stays the same, and only a comparison of contents can notice.
    LocalStore::setWriteStepHook([&](StoreWriteStep s) {
        // The disk returns something else than what was written.
        if (s == StoreWriteStep::TempSynced) std::ofstream(temp, std::ios::binary | std::ios::in) << "X";
        return true;
    });
    std::string error;
    EXPECT_FALSE(LocalStore::write("Slot", bytesOf("new bytes"), &error));
    EXPECT_NE(error.find("did not read back"), std::string::npos) << error;
    expectHolds("Slot", bytesOf("old bytes"));
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(LocalStoreTest, DataFolderFollowsXdgDataHome) {
    // The optional tells an unset variable from an empty one, so the end of the test can restore
    // either state exactly.
    struct Env {
        const char* name;
        std::optional<std::string> saved;
    } env[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
    for (auto& e : env)
        if (const char* v = std::getenv(e.name)) e.saved = v;
    // Drops the folder set by SetUp, which would otherwise win over the environment.
    LocalStore::reset();
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/haldrune2"},
        {nullptr, "/home/p", "/home/p/.local/share/haldrune2"},
        {"", "/home/p", "/home/p/.local/share/haldrune2"},
        {"relative/dir", "/home/p", "/home/p/.local/share/haldrune2"},  // not allowed by XDG
    };
    for (const auto& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        // There is no reset between cases, so the folder must be worked out from the environment
        // on each call and not remembered.
        EXPECT_EQ(LocalStore::dataDirectory(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    LocalStore::setDataDirectory("/elsewhere");
    // The variables of the last case are still set here, so this shows that an explicit folder
    // takes precedence.
    EXPECT_EQ(LocalStore::dataDirectory(), fs::path("/elsewhere"));
    for (auto& e : env) {
        if (e.saved)
            ::setenv(e.name, e.saved->c_str(), 1);
        else
            ::unsetenv(e.name);
    }
}

TEST_F(LocalStoreTest, CompressedDocumentsRoundTrip) {
    pugi::xml_document doc;
    // An escaped ampersand, an attribute and text on both sides of an element are all things a
    // careless round trip would alter.
    ASSERT_TRUE(
        parseXml("<fort day=\"4\"><synopsis city=\"Nar &amp; Vel\"/>mixed <b>text</b> kept</fort>", doc));
    ASSERT_TRUE(LocalStore::writeCompressedXml("Haldrune2_Fort_2", doc));
    auto packed = LocalStore::read("Haldrune2_Fort_2");
    ASSERT_EQ(packed.status, StoreStatus::Ok);
    EXPECT_TRUE(zlibDecompress(packed.bytes, 1000)) << "stored as one zlib stream";

    StoreDocument back = LocalStore::readCompressedXml("Haldrune2_Fort_2", 1 << 20);
    ASSERT_EQ(back.status, StoreStatus::Ok) << back.error;
    // Compared as text, which covers names, attributes, order and mixed content at once.
    EXPECT_EQ(serializeXml(back.doc, ""), serializeXml(doc, ""));
    EXPECT_EQ(LocalStore::readCompressedXml("Haldrune2_Fort_3", 1 << 20).status, StoreStatus::NoData);
}

// A read's stamp holds while the store keeps the bytes read, and no longer
// once anything changes them: a write (or one under way), a removal, a
// keeping aside, or a file put there outside the stores.
TEST_F(LocalStoreTest, AReadsStampHoldsUntilTheStoreChanges) {
    const std::string name = "Haldrune2_Fort_1";
    pugi::xml_document doc;
    ASSERT_TRUE(parseXml("<fort day=\"4\"/>", doc));
    // Uses EXPECT because an ASSERT can't be used in a lambda that returns a value. It also checks
    // that a fresh stamp holds, without which the later "changed" checks would prove nothing.
    auto readStamp = [&] {
        StoreDocument r = LocalStore::readCompressedXml(name, 1 << 20);
        EXPECT_EQ(r.status, StoreStatus::Ok) << r.error;
        EXPECT_TRUE(LocalStore::unchangedSince(name, r.stamp));
        return r.stamp;
    };
    // The store doesn't exist yet. The stamp of a read that found nothing doesn't count as
    // unchanged, even though the store is still missing.
    EXPECT_FALSE(LocalStore::unchangedSince(name, LocalStore::readCompressedXml(name, 1 << 20).stamp));
    // The first two entries write the same document the store already holds, so a stamp ends with
    // the write itself, not only with different contents.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"written", [&] { ASSERT_TRUE(LocalStore::writeCompressedXml(name, doc)); }},
        {"written in the background",
         [&] {
             // In background mode the write may still be under way when the stamp is checked, and
             // the stamp must already have lapsed.
             LocalStore::setWritesInBackground(true);
             LocalStore::writeCompressedInBackground(name, serializeXml(doc, ""), nullptr);
             LocalStore::setWritesInBackground(false);
         }},
        {"kept aside", [&] { ASSERT_TRUE(LocalStore::keepAside(name)); }},
        {"removed", [&] { ASSERT_TRUE(LocalStore::remove(name)); }},
        {"replaced outside the stores",
         [&] {
             const auto packed = LocalStore::read(name);
             // Keeps only half of the bytes, so the file differs in size as well and the check
             // doesn't hang on how fine file times are.
             std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc)
                 .write(reinterpret_cast<const char*>(packed.bytes.data()),
                        static_cast<std::streamsize>(packed.bytes.size() / 2));
         }},
    };
    for (auto& [what, change] : changes) {
        // Keeping aside and removal leave no store behind, so the next change gets a new one to
        // work on.
        if (!LocalStore::exists(name)) {
            ASSERT_TRUE(LocalStore::writeCompressedXml(name, doc));
        }
        const StoreStamp stamp = readStamp();
        change();
        EXPECT_FALSE(LocalStore::unchangedSince(name, stamp)) << what;
        // Lets the background write finish before the next round takes its stamp.
        LocalStore::waitForWrites();
    }
}

TEST_F(LocalStoreTest, UndecodableDocumentsAreCorruptAndNeverEchoed) {
    // Stands for a player's own text: an error may give the size of the stored data but must not
    // quote this.
    const std::string secret = "player@example.org wrote this private text";
    const std::string xml = "<profile note=\"" + secret + "\"/>";
    struct Case {
        const char* what;
        Bytes stored;
        size_t maxInflated;
    };
    // The cases fail one stage later each time: inflating, parsing, and the size cap. The XML is
    // 60 bytes long, so the last case allows 59.
    const Case cases[] = {
        {"not zlib", bytesOf("plain " + secret), 1 << 20},
        {"zlib but not XML", zlibCompress(bytesOf("not xml " + secret)), 1 << 20},
        {"inflates past the cap", zlibCompress(bytesOf(xml)), xml.size() - 1},
    };
    for (const auto& c : cases) {
        writeRaw("Haldrune2_Player", c.stored);
        StoreDocument r = LocalStore::readCompressedXml("Haldrune2_Player", c.maxInflated);
        EXPECT_EQ(r.status, StoreStatus::Corrupt) << c.what;
        EXPECT_FALSE(r.doc.first_child()) << c.what;
        // The size reported is that of the bytes as stored, before inflating.
        EXPECT_NE(r.error.find(std::to_string(c.stored.size()) + " bytes"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("example.org"), std::string::npos) << c.what << ": " << r.error;
    }
    writeRaw("Haldrune2_Player", zlibCompress(bytesOf(xml)));
    // The cap is inclusive: the same 60 bytes pass with a limit of exactly 60.
    EXPECT_EQ(LocalStore::readCompressedXml("Haldrune2_Player", xml.size()).status, StoreStatus::Ok);
}

TEST(LocalStoreDescribe, EscapesAndShortensBytes) {
    EXPECT_EQ(LocalStore::describeBytes({}), "0 bytes \"\"");
    // Quotes and backslashes are escaped along with the unprintable bytes, so the text between the
    // quotes can be read in only one way.
    const uint8_t mixed[] = {'a', '"', '\\', '\n', 0, 0xff, 'z'};
    EXPECT_EQ(LocalStore::describeBytes(mixed), "7 bytes \"a\\x22\\x5c\\x0a\\x00\\xffz\"");
    // 22 bytes: the first 16 are shown and the last 6 give way to dots, while the count remains
    // that of the whole.
    Bytes longer = bytesOf("0123456789abcdefSECRET");
    EXPECT_EQ(LocalStore::describeBytes(longer), "22 bytes \"0123456789abcdef...\"");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(LocalStoreTest, AStoreThatCannotBeReadIsNeverWrittenOverInTheRun) {
    // Not a file: as root, permissions would not stop the read.
    fs::create_directories(dir_ / "Haldrune2_Player" / "inside");
    EXPECT_EQ(LocalStore::read("Haldrune2_Player").status, StoreStatus::Unreadable);
    // Protection follows from a read that failed, not from bad contents: a Corrupt store can still
    // be kept aside, as the oversized one in the next test is.
    EXPECT_TRUE(LocalStore::isProtected("Haldrune2_Player"));
    std::string error;
    EXPECT_FALSE(LocalStore::write("Haldrune2_Player", bytesOf("fresh"), &error));
    EXPECT_NE(error.find("left as it was"), std::string::npos) << error;
    // Removing and keeping aside are refused too, as either would take away data that nobody has
    // been able to look at.
    EXPECT_FALSE(LocalStore::remove("Haldrune2_Player"));
    EXPECT_FALSE(LocalStore::keepAside("Haldrune2_Player"));
    EXPECT_TRUE(fs::exists(dir_ / "Haldrune2_Player" / "inside"));
    // Other stores go on as usual.
    EXPECT_TRUE(LocalStore::write("Haldrune2_Fort_1", bytesOf("game")));
}

TEST_F(LocalStoreTest, KeepingAsideKeepsTheNewestFewEachUnderItsOwnName) {
    // Numbers go on rising while only three copies stay: the fourth round adds 4 and drops 1, the
    // fifth adds 5 and drops 2. A number isn't handed out again within these rounds.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(LocalStore::write("Slot", bytesOf("bad " + std::to_string(i))));
        std::string kept;
        ASSERT_TRUE(LocalStore::keepAside("Slot", &kept));
        EXPECT_EQ(kept, "Slot-unreadable-" + std::to_string(i));
        EXPECT_FALSE(LocalStore::exists("Slot"));
    }
    EXPECT_EQ(allFiles(), (std::vector<std::string>{"data", "data/Slot-unreadable-3",
                                                    "data/Slot-unreadable-4", "data/Slot-unreadable-5"}));
    // The name a store is kept under is itself a valid store name, so the copy can be read like
    // any other store.
    expectHolds("Slot-unreadable-5", bytesOf("bad 5"));
    // Over the size cap: renamed, never read.
    int fd = ::open((dir_ / "Big").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(LocalStore::kMaxStoreBytes + 1)), 0);
    ::close(fd);
    EXPECT_EQ(LocalStore::read("Big").status, StoreStatus::Corrupt);
    EXPECT_TRUE(LocalStore::keepAside("Big"));
    // Numbering is per store, so this one starts at 1 despite the five kept for "Slot". The full
    // size shows that nothing was cut off.
    EXPECT_EQ(fs::file_size(dir_ / "Big-unreadable-1"), LocalStore::kMaxStoreBytes + 1);
}

TEST_F(LocalStoreTest, ALeftoverOfAKilledWriteIsRemovedAtTheNextStart) {
    ASSERT_TRUE(LocalStore::write("Slot", bytesOf("old")));
    std::ofstream(dir_ / "Slot.tmp") << "half a write";
    std::ofstream(dir_ / "notes.txt") << "not ours";
    // The next run: the first use of the folder cleans it.
    LocalStore::reset();
    LocalStore::setDataDirectory(dir_);
    expectHolds("Slot", bytesOf("old"));
    // The leftover is gone, while notes.txt, which is no temporary of a store, stays.
    EXPECT_EQ(allFiles(), (std::vector<std::string>{"data", "data/Slot", "data/notes.txt"}));
}

TEST_F(LocalStoreTest, OnlyTheTemporaryFilesOfItsOwnStoresAreRemoved) {
    ASSERT_TRUE(LocalStore::write("Slot", bytesOf("old")));
    // "Other" and "backup-2" would be valid store names, but this run hasn't used them, so their
    // files may belong to something else and must stay for now.
    for (const char* name : {"Slot.tmp", "Other.tmp", "backup-2.tmp"})
        std::ofstream(dir_ / name) << "some bytes";
    LocalStore::reset();
    LocalStore::setDataDirectory(dir_);
    expectHolds("Slot", bytesOf("old"));
    EXPECT_EQ(allFiles(),
              (std::vector<std::string>{"data", "data/Other.tmp", "data/Slot", "data/backup-2.tmp"}));
    // A store used later in the run has its own leftover removed then.
    EXPECT_EQ(LocalStore::read("Other").status, StoreStatus::NoData);
    // Even a read that finds no data counts as a use and clears that store's leftover.
    EXPECT_FALSE(fs::exists(dir_ / "Other.tmp"));
}

TEST_F(LocalStoreTest, TextsThatXmlCannotHoldReadBackAsQuestionMarks) {
    // References to control characters that XML 1.0 doesn't allow, in an attribute and in text. A
    // tab is allowed and has to survive.
    const std::string xml = "<data><username a=\"x&#1;\">A&#2;B&#x1f;C\tD</username></data>";
    auto packed = zlibCompress({reinterpret_cast<const uint8_t*>(xml.data()), xml.size()});
    // Stored as ready-made bytes instead of through writeCompressedXml, so the references reach
    // the file exactly as written above.
    ASSERT_TRUE(LocalStore::write("Haldrune2_Player", packed));
    StoreDocument r = LocalStore::readCompressedXml("Haldrune2_Player", 1 << 20);
    ASSERT_EQ(r.status, StoreStatus::Ok) << r.error;
    auto name = r.doc.document_element().child("username");
    // Each reference turns into one question mark, and the text around it keeps its place.
    EXPECT_STREQ(name.text().get(), "A?B?C\tD");
    EXPECT_STREQ(name.attribute("a").value(), "x?");
}

}  // namespace
}  // namespace platform
