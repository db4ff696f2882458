#include "platform/services/local_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "platform/services/reset_registry.h"
#include "platform/services/xml_util.h"
#include "platform/services/zlib_util.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct State {
    std::optional<fs::path> dataDirectory;
    LocalStore::WriteStepHook hook;
    // Stores found Unreadable in this run.
    std::set<std::string, std::less<>> protectedStores;
    // The stores whose leftovers of killed writes were removed.
    std::set<fs::path> cleanedStores;
    // How many times each store was changed (written, removed, kept aside) in
    // this run: a read's stamp tells whether its bytes are still the store's.
    std::map<std::string, uint64_t, std::less<>> changes;
};

State& state() {
    static State st;
    return st;
}

fs::path defaultDataDirectory() {
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "haldrune2";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else {
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return fs::path(home) / ".local" / "share" / "haldrune2";
}

// Call first thing after the failing call: anything else may change errno.
std::string errnoText(const char* what) {
    int err = errno;
    return std::string(what) + ": " + std::strerror(err);
}

StoreStamp stampOf(const struct stat& st, uint64_t changes) {
    return {changes, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

uint64_t changesOf(std::string_view name) {
    auto& changes = state().changes;
    auto it = changes.find(name);
    return it == changes.end() ? 0 : it->second;
}

// Printable ASCII stays, everything else becomes \xHH.
std::string escaped(std::span<const uint8_t> bytes, size_t maxBytes) {
    std::string out;
    for (size_t i = 0; i < std::min(bytes.size(), maxBytes); ++i) {
        uint8_t c = bytes[i];
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (bytes.size() > maxBytes) out += "...";
    return out;
}

std::string escapedName(std::string_view name) {
    std::string out(1, '"');
    out += escaped({reinterpret_cast<const uint8_t*>(name.data()), name.size()}, 32);
    out += '"';
    return out;
}

// With `stamp`, the file's identity when it is read whole.
StoreRead readFile(const fs::path& path, size_t maxBytes = LocalStore::kMaxStoreBytes,
                   StoreStamp* stamp = nullptr) {
    StoreRead r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) r = {StoreStatus::Unreadable, {}, errnoText("cannot open")};
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r = {StoreStatus::Unreadable, {}, errnoText("cannot stat")};
    } else if (!S_ISREG(st.st_mode)) {
        r = {StoreStatus::Unreadable, {}, "not a regular file"};
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        r = {StoreStatus::Corrupt, {}, std::to_string(st.st_size) + " bytes, above the limit"};
    } else {
        // Read to the end rather than trusting the size, but never past the cap.
        std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
        size_t got = 0;
        while (true) {
            if (got == bytes.size()) {
                if (bytes.size() > maxBytes) break;
                bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
            }
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = {StoreStatus::Unreadable, {}, errnoText("cannot read")};
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        if (r.status == StoreStatus::NoData) {
            if (got > maxBytes) {
                r = {StoreStatus::Corrupt, {}, "above the size limit"};
            } else if (got > 0) {
                bytes.resize(got);
                r = {StoreStatus::Ok, std::move(bytes), {}};
                if (stamp) *stamp = stampOf(st, stamp->changes);
            }
        }
    }
    ::close(fd);
    return r;
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

bool syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

// A write killed before its rename leaves its temporary file; the first use
// of a store in a run removes its own leftover, and only that: other files in
// the folder are not ours to judge.
void removeLeftover(const fs::path& store) {
    {
        static std::mutex lock;  // a write may run on another thread
        std::lock_guard<std::mutex> held(lock);
        if (!state().cleanedStores.insert(store).second) return;
        const fs::path temp = fs::path(store) += ".tmp";
        struct stat st {};
        if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(temp.c_str());
    }
}

bool writeFileAt(std::string_view name, const fs::path& path, std::span<const uint8_t> bytes,
                 const LocalStore::WriteStepHook& hook, std::string* error);

// Writes in the background: one thread takes the jobs in order. The main
// thread waits for a store's writes before anything else touches that store,
// and learns how each ended from pollWrites().
class Writer {
public:
    struct Job {
        std::string name;
        fs::path path;
        std::string text;  // to be compressed
        LocalStore::WriteStepHook hook;
        LocalStore::WriteDone done;
    };

    ~Writer() { finish(); }

    void add(Job job) {
        std::lock_guard<std::mutex> held(lock_);
        inFlight_.insert(job.name);
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_all();
    }

    void waitFor(std::string_view name) {
        std::unique_lock<std::mutex> held(lock_);
        wake_.wait(held, [&] { return inFlight_.find(name) == inFlight_.end(); });
    }

    void waitForAll() {
        std::unique_lock<std::mutex> held(lock_);
        wake_.wait(held, [&] { return inFlight_.empty(); });
    }

    std::vector<std::pair<LocalStore::WriteDone, std::pair<bool, std::string>>> takeFinished() {
        std::lock_guard<std::mutex> held(lock_);
        return std::exchange(finished_, {});
    }

    // Every job written, the thread ended.
    void finish() {
        {
            std::lock_guard<std::mutex> held(lock_);
            stopping_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> held(lock_);
        stopping_ = false;
    }

private:
    void run() {
        std::unique_lock<std::mutex> held(lock_);
        for (;;) {
            wake_.wait(held, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            held.unlock();
            std::string error;
            bool ok = false;
            try {
                auto packed =
                    zlibCompress({reinterpret_cast<const uint8_t*>(job.text.data()), job.text.size()});
                job.text = {};
                ok = writeFileAt(job.name, job.path, packed, job.hook, &error);
            } catch (const std::exception& e) {
                error = job.name + ": " + e.what();
            }
            held.lock();
            inFlight_.erase(inFlight_.find(job.name));
            finished_.emplace_back(std::move(job.done), std::make_pair(ok, std::move(error)));
            wake_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::multiset<std::string, std::less<>> inFlight_;
    std::vector<std::pair<LocalStore::WriteDone, std::pair<bool, std::string>>> finished_;
    bool stopping_ = false;
    std::thread thread_;
};

Writer& writer() {
    static Writer w;
    return w;
}

// The file of a valid name, or nullopt (with the reason) when there is none.
std::optional<fs::path> storePath(std::string_view name, std::string& error) {
    if (!LocalStore::isValidName(name)) {
        error = "invalid store name " + escapedName(name);
        return std::nullopt;
    }
    fs::path dir = LocalStore::dataDirectory();
    if (dir.empty()) {
        error = std::string(name) + ": no data folder (HOME is not set)";
        return std::nullopt;
    }
    fs::path path = dir / std::string(name);
    // Nothing touches a store while a write to it is under way.
    writer().waitFor(name);
    removeLeftover(path);
    return path;
}

void setError(std::string* out, std::string text) {
    if (out) *out = std::move(text);
}

}  // namespace

void LocalStore::reset() {
    // What was under way ends first, and is reported.
    finishWrites();
    state() = State{};
}

namespace {
// Outside State: the shell sets it once for the whole run.
bool g_background = false;
}  // namespace

void LocalStore::setWritesInBackground(bool on) {
    g_background = on;
}

bool LocalStore::writesInBackground() {
    return g_background;
}

namespace {
const ResetRegistrar registered("LocalStore", &LocalStore::reset, ResetOrder::Last);
}  // namespace

void LocalStore::setDataDirectory(fs::path dir) {
    state().dataDirectory = std::move(dir);
}

fs::path LocalStore::dataDirectory() {
    return state().dataDirectory ? *state().dataDirectory : defaultDataDirectory();
}

bool LocalStore::isValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

namespace {
StoreRead readStore(std::string_view name, size_t maxBytes, StoreStamp* stamp = nullptr) {
    std::string error;
    auto path = storePath(name, error);
    if (!path) return {StoreStatus::Corrupt, {}, error};
    if (stamp) stamp->changes = changesOf(name);
    StoreRead r = readFile(*path, maxBytes, stamp);
    if (r.status == StoreStatus::Unreadable) state().protectedStores.emplace(name);
    if (!r.error.empty()) r.error = std::string(name) + ": " + r.error;
    return r;
}
}  // namespace

StoreRead LocalStore::read(std::string_view name) {
    return readStore(name, kMaxStoreBytes);
}

bool LocalStore::unchangedSince(std::string_view name, const StoreStamp& stamp) {
    // A change made or under way in this run was counted when it began; a
    // file put there otherwise is another file, or another size or time.
    if (!isValidName(name) || changesOf(name) != stamp.changes) return false;
    struct stat st {};
    const fs::path path = dataDirectory() / std::string(name);
    return ::stat(path.c_str(), &st) == 0 && stampOf(st, stamp.changes) == stamp;
}

bool LocalStore::isProtected(std::string_view name) {
    return state().protectedStores.count(name) > 0;
}

namespace {
const char* const KEPT_INFIX = "-unreadable-";

// The numbers of the kept copies of a store, oldest first.
std::vector<long> keptCopies(const fs::path& dir, std::string_view name) {
    std::vector<long> numbers;
    const std::string prefix = std::string(name) + KEPT_INFIX;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (!file.starts_with(prefix)) continue;
        const std::string digits = file.substr(prefix.size());
        char* stop = nullptr;
        long n = std::strtol(digits.c_str(), &stop, 10);
        if (!digits.empty() && stop && *stop == '\0' && n > 0) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
}  // namespace

namespace {
// The file of a store that may be changed: a valid name, not protected.
std::optional<fs::path> changeablePath(std::string_view name, std::string* error) {
    std::string why;
    auto path = storePath(name, why);
    if (!path) {
        setError(error, why);
        return std::nullopt;
    }
    if (LocalStore::isProtected(name)) {
        setError(error, std::string(name) + ": left as it was, since it could not be read");
        return std::nullopt;
    }
    ++state().changes[std::string(name)];
    return path;
}
}  // namespace

bool LocalStore::keepAside(std::string_view name, std::string* keptAs, std::string* error) {
    auto path = changeablePath(name, error);
    if (!path) return false;
    const fs::path dir = path->parent_path();
    auto numbers = keptCopies(dir, name);
    const std::string kept =
        std::string(name) + KEPT_INFIX + std::to_string(numbers.empty() ? 1 : numbers.back() + 1);
    if (::rename(path->c_str(), (dir / kept).c_str()) != 0) {
        std::string reason = errnoText("cannot keep it aside");
        setError(error, std::string(name) + ": " + reason);
        return false;
    }
    numbers = keptCopies(dir, name);
    for (size_t i = 0; i + kKeptCopies < numbers.size(); ++i)
        ::unlink((dir / (std::string(name) + KEPT_INFIX + std::to_string(numbers[i]))).c_str());
    syncFolder(dir);
    if (keptAs) *keptAs = kept;
    return true;
}

bool LocalStore::exists(std::string_view name) {
    std::string error;
    auto path = storePath(name, error);
    struct stat st {};
    return path && ::stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool LocalStore::write(std::string_view name, std::span<const uint8_t> bytes, std::string* error) {
    auto path = changeablePath(name, error);
    if (!path) return false;
    return writeFileAt(name, *path, bytes, state().hook, error);
}

namespace {
bool writeFileAt(std::string_view name, const fs::path& path, std::span<const uint8_t> bytes,
                 const LocalStore::WriteStepHook& hook, std::string* error) {
    if (bytes.size() > LocalStore::kMaxStoreBytes) {
        setError(error, std::string(name) + ": " + std::to_string(bytes.size()) + " bytes, above the limit");
        return false;
    }
    const fs::path dir = path.parent_path();
    // Store names hold no '.', so the temporary name never clashes with a store.
    const fs::path temp = fs::path(path) += ".tmp";
    auto fail = [&](const std::string& what, int fd) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        setError(error, std::string(name) + ": " + what);
        return false;
    };
    auto stepOk = [&](StoreWriteStep step) { return !hook || hook(step); };

    std::error_code ec;
    const bool made = fs::create_directories(dir, ec);
    if (ec) return fail("cannot create the data folder: " + ec.message(), -1);
    // A new folder lasts through a power cut only once its parent is flushed.
    if (made && !syncFolder(dir.parent_path()))
        return fail(errnoText("cannot flush the data folder's parent"), -1);

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(errnoText("cannot create the temporary file"), -1);
    if (!stepOk(StoreWriteStep::TempOpened)) return fail("interrupted after opening", fd);
    const size_t half = bytes.size() / 2;
    if (!writeAll(fd, bytes.first(half))) return fail(errnoText("cannot write"), fd);
    if (!stepOk(StoreWriteStep::TempHalfWritten)) return fail("interrupted while writing", fd);
    if (!writeAll(fd, bytes.subspan(half))) return fail(errnoText("cannot write"), fd);
    if (!stepOk(StoreWriteStep::TempWritten)) return fail("interrupted after writing", fd);
    if (::fsync(fd) != 0) return fail(errnoText("cannot flush"), fd);
    if (!stepOk(StoreWriteStep::TempSynced)) return fail("interrupted after flushing", fd);
    if (::close(fd) != 0) return fail(errnoText("cannot close"), -1);

    StoreRead back = readFile(temp);
    bool same = bytes.empty()
                    ? back.status == StoreStatus::NoData
                    : back.status == StoreStatus::Ok &&
                          std::equal(bytes.begin(), bytes.end(), back.bytes.begin(), back.bytes.end());
    if (!same) return fail("the written bytes did not read back the same", -1);
    if (!stepOk(StoreWriteStep::TempVerified)) return fail("interrupted after checking", -1);

    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errnoText("cannot replace the store"), -1);
    // From here on the store holds the new bytes; only durability is at stake.
    if (!stepOk(StoreWriteStep::Renamed)) {
        setError(error, std::string(name) + ": interrupted after replacing");
        return false;
    }
    if (!syncFolder(dir)) {
        std::string reason = errnoText("cannot flush the data folder");
        setError(error, std::string(name) + ": " + reason);
        return false;
    }
    if (!stepOk(StoreWriteStep::FolderSynced)) {
        setError(error, std::string(name) + ": interrupted after flushing the folder");
        return false;
    }
    return true;
}
}  // namespace

void LocalStore::writeCompressedInBackground(std::string_view name, std::string text, WriteDone done) {
    std::string error;
    auto path = changeablePath(name, &error);
    if (!path) {
        if (done) done(false, error);
        return;
    }
    writer().add({std::string(name), *path, std::move(text), state().hook, std::move(done)});
}

void LocalStore::waitForWrites() {
    writer().waitForAll();
}

void LocalStore::pollWrites() {
    for (auto& [done, outcome] : writer().takeFinished())
        if (done) done(outcome.first, outcome.second);
}

void LocalStore::finishWrites() {
    writer().finish();
    pollWrites();
}

bool LocalStore::remove(std::string_view name, std::string* error) {
    auto path = changeablePath(name, error);
    if (!path) return false;
    ::unlink((fs::path(*path) += ".tmp").c_str());
    if (::unlink(path->c_str()) != 0) {
        if (errno == ENOENT) return true;
        std::string reason = errnoText("cannot remove");
        setError(error, std::string(name) + ": " + reason);
        return false;
    }
    syncFolder(path->parent_path());
    return true;
}

namespace {
// Character references can bring in characters that XML cannot hold; they
// would be written back as references five times their size, or not at all.
void cleanTexts(pugi::xml_node root) {
    // Nearly every text is clean already and is left as it is, uncopied.
    auto clean = [](const char* text, auto set) {
        if (!isXmlSafeText(text)) set(xmlSafeText(text).c_str());
    };
    std::vector<pugi::xml_node> todo{root};
    while (!todo.empty()) {
        pugi::xml_node n = todo.back();
        todo.pop_back();
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            clean(n.value(), [&](const char* v) { n.set_value(v); });
        for (pugi::xml_attribute a : n.attributes())
            clean(a.value(), [&](const char* v) { a.set_value(v); });
        for (pugi::xml_node c : n.children())
            todo.push_back(c);
    }
}
}  // namespace

namespace {
// Counts elements up to the cap, without parsing: a document of millions of
// tiny elements costs its size here, not fifty times that in nodes.
bool elementsWithin(std::span<const uint8_t> text, size_t maxElements) {
    size_t n = 0;
    for (const uint8_t* p = text.data(); p != text.data() + text.size(); ++p) {
        p = static_cast<const uint8_t*>(
            std::memchr(p, '<', static_cast<size_t>(text.data() + text.size() - p)));
        if (!p) break;
        if (++n > maxElements) return false;
    }
    return true;
}
}  // namespace

StoreDocument LocalStore::readCompressedXml(std::string_view name, size_t maxInflated, size_t maxElements) {
    StoreDocument result;
    // Deflate never grows its input by more than a few bytes a block: stored
    // bytes well beyond the inflated cap cannot hold a document within it,
    // and are not even read in full.
    const size_t capped = std::min(kMaxStoreBytes, maxInflated);
    StoreRead r = readStore(name, std::min(kMaxStoreBytes, capped + capped / 1000 + 64), &result.stamp);
    result.status = r.status;
    result.error = std::move(r.error);
    if (r.status != StoreStatus::Ok) return result;
    auto inflated = zlibDecompress(r.bytes, maxInflated);
    std::string why;
    if (!inflated) {
        why = "not a zlib stream of at most " + std::to_string(maxInflated) + " bytes";
    } else if (!elementsWithin(*inflated, maxElements)) {
        why = "more than " + std::to_string(maxElements) + " elements";
    } else if (!parseXml(std::span<const uint8_t>(*inflated), result.doc, &why)) {
        why = "not an XML document (" + why + ")";
    } else {
        cleanTexts(result.doc);
        return result;
    }
    result.status = StoreStatus::Corrupt;
    result.error = std::string(name) + ": " + why + ", " + describeBytes(r.bytes);
    return result;
}

bool LocalStore::writeCompressedXml(std::string_view name, const pugi::xml_document& doc,
                                    std::string* error) {
    // Unindented, so no whitespace is added to mixed content.
    std::string text = serializeXml(doc, "");
    auto packed = zlibCompress({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return write(name, packed, error);
}

std::string LocalStore::describeBytes(std::span<const uint8_t> bytes) {
    return std::to_string(bytes.size()) + " bytes \"" + escaped(bytes, 16) + "\"";
}

void LocalStore::setWriteStepHook(WriteStepHook hook) {
    state().hook = std::move(hook);
}

}  // namespace platform
