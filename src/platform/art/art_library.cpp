/*
 * Maps each class name to the means of making it: a template read from an SVG file, a factory
 * given by code, or just the path of a file still to be read. create() looks the name up, reads a
 * pending file first if it must, then walks the template and builds a new tree of display objects.
 * A worker thread can read pending files early and hands its results over under its own lock,
 * while the class map stays with the main thread. Indexing has to come before reading ahead, since
 * only names already in the map have a pending file to queue.
 */
#include "platform/art/art_library.h"

#include <sstream>

#include <algorithm>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <pugixml.hpp>
#include <set>
#include <thread>

#include "platform/art/art_document.h"
#include "platform/art/art_loader.h"
#include "platform/art/art_template.h"
#include "platform/display/shape.h"
#include "platform/display/simple_button.h"
#include "platform/services/reset_registry.h"

namespace platform {

using art::ArtNode;
namespace fs = std::filesystem;

namespace {

std::string errorMessage(const fs::path& file, int line, const std::string& element,
                         const std::string& reason) {
    std::ostringstream m;
    m << file.string();
    if (line > 0) m << ':' << line;
    m << ": ";
    if (!element.empty()) m << element << ": ";
    m << reason;
    return m.str();
}

// Sets only what differs from the default. This matters for an instance, which comes through here
// after its class's root has: an instance with alpha 1 leaves a root's alpha of 0.5 alone, while
// any other alpha is set over it.
void applyCommon(const ArtNode& n, DisplayObject& o) {
    if (!n.name.empty()) o.setName(n.name);
    if (!(n.matrix == Matrix{})) o.setMatrix(n.matrix);
    if (n.alpha != 1) o.setAlpha(n.alpha);
    if (!n.visible) o.setVisible(false);
    if (!n.colorTransform.isIdentity()) o.setColorTransform(n.colorTransform);
    if (!n.filters.empty()) o.setFilters(n.filters);
    if (n.mouse == ArtNode::Mouse::Default) return;
    auto* c = dynamic_cast<Container*>(&o);
    // None shuts out the object and, in a container, its children too. The remaining setting shuts
    // out the children only, so it changes nothing on an object that is not a container.
    if (n.mouse == ArtNode::Mouse::None) {
        o.setMouseEnabled(false);
        if (c) c->setMouseChildren(false);
    } else if (c) {
        c->setMouseChildren(false);
    }
}

DisplayObjectPtr build(const ArtNode& n);

// The mask is also added as a child of the container it masks, so it moves with that container.
// build() calls this once the container's own content is in place.
void addMask(const ArtNode& n, Container& c) {
    if (!n.mask) return;
    auto m = build(*n.mask);
    c.addChild(m);
    c.setMask(m);
}

DisplayObjectPtr buildText(const ArtNode& n) {
    const art::TextTemplate& t = n.text;
    auto f = std::make_shared<TextField>();
    // Position first: autosize moves the field from where it stands.
    applyCommon(n, *f);
    f->setBoxSize(t.boxWidth, t.boxHeight);
    f->setDefaultTextFormat(t.format);
    f->setMultiline(t.multiline);
    f->setWordWrap(t.wordWrap);
    f->setSelectable(t.selectable);
    f->setType(t.input ? TextField::Type::Input : TextField::Type::Dynamic);
    f->setMaxChars(t.maxChars);
    f->setRestrict(t.restrict);
    f->setBorder(t.border);
    f->setBorderColor(t.borderColor);
    f->setBackground(t.background);
    f->setBackgroundColor(t.backgroundColor);
    if (t.html)
        f->setHtmlText(t.text);
    else
        f->setText(t.text);
    // Switched on last, when the box, the format and the text that decide the fitted size are all
    // set.
    f->setAutoSize(t.autoSize);
    return f;
}

// Makes new objects on every call and leaves the template as it was, so one template serves many
// instances. The recursion through Instance nodes ends because the loader refuses classes that
// contain themselves.
DisplayObjectPtr build(const ArtNode& n) {
    switch (n.kind) {
        case ArtNode::Kind::Group: {
            auto c = std::make_shared<Container>();
            applyCommon(n, *c);
            for (auto& child : n.children)
                c->addChild(build(*child));
            addMask(n, *c);
            return c;
        }
        case ArtNode::Kind::Clip: {
            auto c = std::make_shared<Clip>();
            applyCommon(n, *c);
            c->setTotalFrames(n.totalFrames);
            for (auto& l : n.labels)
                c->addLabel(l.name, l.frame);
            // The object of each track is built now, even if its range starts on a later frame.
            for (auto& t : n.tracks)
                c->addTimelineChild({build(*t.node), t.from, t.to, t.keyframes});
            for (int f : n.stopFrames)
                c->addStopFrame(f);
            addMask(n, *c);
            return c;
        }
        case ArtNode::Kind::Button: {
            auto b = std::make_shared<SimpleButton>();
            applyCommon(n, *b);
            b->setUpState(build(*n.up));
            // The up state must be there; the other three may be null in the template and are then
            // not set.
            if (n.over) b->setOverState(build(*n.over));
            if (n.down) b->setDownState(build(*n.down));
            if (n.hit) b->setHitTestState(build(*n.hit));
            return b;
        }
        case ArtNode::Kind::Text:
            return buildText(n);
        case ArtNode::Kind::Shape: {
            auto s = std::make_shared<Shape>();
            s->setSource(n.source);
            applyCommon(n, *s);
            return s;
        }
        case ArtNode::Kind::Instance: {
            // The class's root, placed and named as this instance.
            auto o = build(*n.cls->root);
            o->setArtClass(n.cls->name);
            applyCommon(n, *o);
            return o;
        }
    }
    // Reached only for a kind that the switch does not list.
    return nullptr;
}

}  // namespace

// The base class is initialised before the members, so the message is composed while the
// parameters still hold their values; the moves come after it.
ArtError::ArtError(fs::path file, int line, std::string element, std::string reason)
    : std::runtime_error(errorMessage(file, line, element, reason)),
      file_(std::move(file)),
      line_(line),
      element_(std::move(element)),
      reason_(std::move(reason)) {}

// Files read on a worker thread ahead of their first use, one at a time in
// the order asked. What a file's reading gave (its classes, or the fault) is
// kept until the main thread takes it.
class ArtLibrary::ReadAhead {
public:
    using Classes = std::vector<std::shared_ptr<art::ArtClass>>;

    // The worker must be joined here, because destroying a std::thread that is still joinable ends
    // the program.
    ~ReadAhead() { stop(); }

    // A file that is queued, being read or already done is not queued again. The thread starts
    // with the first file and needs the lock held here, so it cannot look at the queue before the
    // file is in it.
    void add(const fs::path& file) {
        std::lock_guard<std::mutex> held(lock_);
        if (std::find(queue_.begin(), queue_.end(), file) != queue_.end() || file == reading_ ||
            done_.count(file))
            return;
        queue_.push_back(file);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_all();
    }

    // What the worker read of the file, waiting for the reading under way;
    // false when the worker never started it (it is then no longer its to read).
    bool take(const fs::path& file, Classes& classes, std::exception_ptr& fault) {
        std::unique_lock<std::mutex> held(lock_);
        // Withdrawing a file that is still queued keeps the worker from reading it a second time
        // after the caller has read it itself.
        std::erase(queue_, file);
        // Waits only while this very file is being read; a reading of some other file does not
        // hold the caller up.
        wake_.wait(held, [&] { return reading_ != file; });
        auto it = done_.find(file);
        if (it == done_.end()) return false;
        classes = std::move(it->second.first);
        fault = it->second.second;
        done_.erase(it);
        return true;
    }

    // The worker ended, and nothing it read kept.
    void stop() {
        {
            std::lock_guard<std::mutex> held(lock_);
            queue_.clear();
            stopping_ = true;
            wake_.notify_all();
        }
        // Joined without the lock, which the worker needs to store its result and leave. A reading
        // under way is finished first, since run() looks at stopping_ only between files.
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> held(lock_);
        done_.clear();
        // With the flag down and the old thread joined, a later add() can start a new worker.
        stopping_ = false;
    }

private:
    void run() {
        std::unique_lock<std::mutex> held(lock_);
        for (;;) {
            wake_.wait(held, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            reading_ = queue_.front();
            queue_.pop_front();
            // The slow part runs without the lock, so add() and take() can go on meanwhile.
            // reading_ may still be read here, as this thread alone changes it.
            held.unlock();
            Classes classes;
            std::exception_ptr fault;
            try {
                classes = ArtLoader::loadFile(reading_);
            } catch (...) {
                // An exception that left the thread's function would end the program, so it is
                // kept for take() to pass on.
                fault = std::current_exception();
            }
            held.lock();
            // The result is stored and reading_ cleared under one hold of the lock, so take()
            // cannot find the file neither under way nor done.
            done_[reading_] = {std::move(classes), fault};
            reading_.clear();
            wake_.notify_all();
        }
    }

    std::mutex lock_;
    // Serves two waits: the worker's for a file or the stop, and take()'s for the end of a
    // reading. Each tests its own condition again on waking.
    std::condition_variable wake_;
    std::deque<fs::path> queue_;
    // Empty while no file is being read.
    fs::path reading_;
    std::map<fs::path, std::pair<Classes, std::exception_ptr>> done_;
    bool stopping_ = false;
    std::thread thread_;
};

// The constructor and destructor are defined here because unique_ptr can delete a ReadAhead only
// where that class is complete.
ArtLibrary::ArtLibrary() : ahead_(std::make_unique<ReadAhead>()) {}
ArtLibrary::~ArtLibrary() = default;

ArtLibrary& ArtLibrary::instance() {
    static ArtLibrary library;
    return library;
}

void ArtLibrary::reset() {
    // Stopped first, which also drops the kept results; otherwise an old reading could answer for
    // a file indexed after the reset.
    instance().ahead_->stop();
    instance().classes_.clear();
}

namespace {
const ResetRegistrar registered("ArtLibrary", &ArtLibrary::reset, ResetOrder::Services, ResetScope::Test);
}  // namespace

// An entry still pending from this same file is no clash, so an indexed file can be indexed again
// or loaded whole. A class already read from the file does clash.
void ArtLibrary::checkNew(const fs::path& file, const std::string& cls, int line) const {
    auto it = classes_.find(cls);
    if (it == classes_.end() || it->second.pending == file) return;
    const Entry& e = it->second;
    std::string where = e.art                ? "in " + e.art->file.string()
                        : !e.pending.empty() ? "in " + e.pending.string()
                                             : "by code";
    throw ArtError(file, line, "<symbol id=\"" + cls + "\">",
                   "the class " + cls + " is already defined " + where);
}

void ArtLibrary::loadFile(const fs::path& file) {
    auto classes = ArtLoader::loadFile(file);
    // Every name is checked before the first is stored, which keeps a failing file from leaving
    // some of its classes behind.
    for (auto& c : classes)
        checkNew(file, c->name, c->line);
    for (auto& c : classes)
        classes_[c->name] = Entry{c, nullptr, {}};
}

std::vector<fs::path> ArtLibrary::svgFiles(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ArtError(dir, 0, "", "not a directory of art files");
    std::vector<fs::path> files;
    fs::directory_iterator it(dir, ec), end;
    // A failed step sets ec, which ends the loop and is reported below. kindError is separate, so
    // an entry whose type cannot be told is skipped without ending the listing. The extension must
    // match exactly: a.SVG is passed over.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->path().extension() == ".svg" && it->is_regular_file(kindError)) files.push_back(it->path());
    }
    if (ec) throw ArtError(dir, 0, "", "cannot list the directory: " + ec.message());
    // The order of a directory listing is unspecified; sorting makes the load order, and so which
    // file reports a clash, the same each time.
    std::sort(files.begin(), files.end());
    return files;
}

void ArtLibrary::loadDirectory(const fs::path& dir) {
    for (auto& f : svgFiles(dir))
        loadFile(f);
}

void ArtLibrary::indexDirectory(const fs::path& dir) {
    for (auto& f : svgFiles(dir))
        indexFile(f);
}

// Collects the symbol ids without building templates. A file that cannot be parsed, exceeds 16 MiB
// (16 << 20 = 16777216 bytes) or has an empty or repeated id goes to loadFile() instead.
void ArtLibrary::indexFile(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    pugi::xml_document doc;
    // Only the element structure: the classes' names.
    bool readable = !ec && size <= ArtLoader::MAX_FILE_BYTES &&
                    doc.load_file(file.c_str(), pugi::parse_minimal, pugi::encoding_utf8);
    std::vector<std::string> names;
    std::set<std::string, std::less<>> seen;
    bool plain = readable;
    std::vector<pugi::xml_node> stack{doc.document_element()};
    while (plain && !stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        // Pushed from last to first, so that they are popped in document order.
        for (auto c = n.last_child(); c; c = c.previous_sibling())
            if (c.type() == pugi::node_element) stack.push_back(c);
        if (!art::ArtDocument::isSymbol(n)) continue;
        std::string id = n.attribute("id").value();
        // What only reading whole reports properly is read whole now.
        if (id.empty() || !seen.insert(id).second) plain = false;
        names.push_back(std::move(id));
    }
    if (!plain) return loadFile(file);
    for (auto& name : names)
        checkNew(file, name, 0);
    for (auto& name : names)
        classes_[name] = Entry{nullptr, nullptr, file};
}

// Names that are unknown, already read or defined by code are passed over.
void ArtLibrary::readAhead(const std::vector<std::string>& classes) {
    for (auto& cls : classes)
        if (auto it = classes_.find(cls); it != classes_.end() && !it->second.pending.empty())
            ahead_->add(it->second.pending);
}

void ArtLibrary::readPending(const fs::path& file) {
    std::vector<std::shared_ptr<art::ArtClass>> classes;
    try {
        std::exception_ptr fault;
        // When the worker never started the file, it is read here. A fault from either thread
        // leaves through the same handler.
        if (!ahead_->take(file, classes, fault))
            classes = ArtLoader::loadFile(file);
        else if (fault)
            std::rethrow_exception(fault);
    } catch (...) {
        // As a file that fails to load: nothing of it is kept.
        std::erase_if(classes_, [&](const auto& kv) { return kv.second.pending == file; });
        throw;
    }
    // All pending names of the file go before the classes found come in, so a class that vanished
    // from the file since indexing becomes unknown.
    std::erase_if(classes_, [&](const auto& kv) { return kv.second.pending == file; });
    for (auto& c : classes) {
        auto it = classes_.find(c->name);
        if (it != classes_.end()) continue;  // defined by code since it was indexed
        classes_[c->name] = Entry{c, nullptr, {}};
    }
}

bool ArtLibrary::has(std::string_view cls) const {
    return classes_.find(cls) != classes_.end();
}

DisplayObjectPtr ArtLibrary::create(std::string_view cls) {
    auto it = classes_.find(cls);
    if (it == classes_.end()) return nullptr;
    if (!it->second.pending.empty()) {
        // The path is copied because readPending() erases the entry that holds it. The iterator is
        // lost with that entry, hence the second lookup.
        readPending(fs::path(it->second.pending));
        it = classes_.find(cls);
        if (it == classes_.end()) return nullptr;
    }
    const Entry& e = it->second;
    DisplayObjectPtr o = e.factory ? e.factory() : build(*e.art->root);
    // Filled in only when missing, so a class name that a factory gave its object stays.
    if (o && o->artClass().empty()) o->setArtClass(it->first);
    return o;
}

// Replacing a pending entry drops its path too, so a later reading of that file finds the name
// taken and leaves this factory in place.
void ArtLibrary::define(std::string cls, std::function<DisplayObjectPtr()> factory) {
    classes_[std::move(cls)] = Entry{nullptr, std::move(factory), {}};
}

std::vector<std::string> ArtLibrary::classNames() const {
    std::vector<std::string> out;
    for (auto& [name, e] : classes_)
        out.push_back(name);
    return out;
}

// A pending class answers with its file without causing it to be read.
fs::path ArtLibrary::fileOf(std::string_view cls) const {
    auto it = classes_.find(cls);
    if (it == classes_.end()) return {};
    if (!it->second.pending.empty()) return it->second.pending;
    if (!it->second.art) return {};
    return it->second.art->file;
}

}  // namespace platform
