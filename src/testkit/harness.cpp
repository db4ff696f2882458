/*
 * Builds a fresh runtime and stage after resetting all static state, lets the caller start the
 * game on that stage, and then feeds it pointer, key and text input. Lookups bring the stage up to
 * date first, and clicks, text reads and tree listings go through the same lookup. The stores sit
 * in a temporary folder of the process, swapped in by a hook in the reset registry. The order of
 * resetting and releasing matters, because the game's statics can hold objects that belong to the
 * runtime.
 */
#include "testkit/harness.h"

#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "haldrune/desktop/Main.h"
#include "haldrune/game/Context.h"
#include "platform/display/clip.h"
#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "platform/render/renderer.h"
#include "platform/services/device.h"
#include "platform/services/local_store.h"
#include "platform/services/null_audio.h"
#include "platform/services/reset_registry.h"
#include "platform/services/sound.h"

namespace testkit {

using namespace platform;

Harness::Harness() : Harness(Options{}) {}

namespace {
// The stores of a headless run live in a folder of this process, emptied at
// every reset: tests never read or write the player's own saves.
class TestDataFolder {
public:
    // Runs at process exit, since the only instance is a function static. The error_code form
    // keeps a failed delete from throwing out of the destructor.
    ~TestDataFolder() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    // The root is made once and reused by later resets. Only its "data" subfolder is deleted, and
    // the returned path is not created here.
    std::filesystem::path fresh() {
        std::error_code ec;
        if (root_.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path(ec) / "haldrune-test-XXXXXX").string();
            if (::mkdtemp(pattern.data())) root_ = pattern;
        }
        std::filesystem::remove_all(root_ / "data", ec);
        return root_ / "data";
    }

private:
    std::filesystem::path root_;
};

// After LocalStore's own reset: every test starts with no saves.
const ResetRegistrar registered(
    "TestDataFolder",
    [] {
        // Static, so one root folder serves every reset and is deleted once, when the process
        // ends.
        static TestDataFolder dataFolder;
        LocalStore::setDataDirectory(dataFolder.fresh());
    },
    ResetOrder::Setup);
}  // namespace

void resetGameState(bool freshStore) {
    const auto saves = LocalStore::dataDirectory();
    haldrune::Context::reset();
    if (!freshStore) LocalStore::setDataDirectory(saves);
}

Harness::Harness(const Options& o) {
    // Must come first: the screen size and dpi set below would otherwise be open to being reset,
    // and the runtime is built with them already in place.
    ResetRegistry::resetAll(ResetScope::Test);
    Device::setScreenSize(o.width, o.height);
    Device::setDpi(o.dpi);
    runtime_ = std::make_unique<Runtime>();
    runtime_->stage()->setSize(o.width, o.height);
}

Harness::~Harness() {
    // The game's statics hold display objects of this runtime.
    root_.reset();
    ResetRegistry::resetAll(ResetScope::Test);
    // Goes last, so that display objects released by the root and by the reset still have a live
    // runtime.
    runtime_.reset();
}

void Harness::startGame() {
    if (root_) {
        // The hook's handle is stored in the root, so it has to be removed before the root is
        // released.
        runtime_->removeFrameHook(root_->soundHook);
        stage().removeChild(root_.get());
        root_.reset();
        resetGameState(false);
    }
    auto* rt = runtime_.get();
    // The backend holds a plain pointer to the runtime and reads its clock, so it must not be
    // asked for the time once the runtime is gone.
    Sound::setBackend(std::make_shared<NullAudioBackend>([rt] { return rt->millis(); }));
    root_ = haldrune::Main::launch(*runtime_, std::string(HALDRUNE_ASSET_DIR) + "/art");
}

void Harness::setScreenSize(int width, int height) {
    // The device goes first, so that code reacting to the stage's new size reads the new screen.
    Device::setScreenSize(width, height);
    runtime_->stage()->setSize(width, height);
}

DisplayObjectPtr Harness::find(std::string_view path) const {
    // What is looked at is up to date, as it would be drawn.
    runtime_->stage()->prepare();
    if (path.empty()) return runtime_->stage();
    return runtime_->stage()->byPath(path);
}

DisplayObjectPtr Harness::clickAt(Point p) {
    // The target is looked up before the events are sent, because their handlers may move or
    // remove it.
    auto target = stage().hitTarget(p);
    stage().pointerMove(p);
    stage().pointerDown(p);
    stage().pointerUp(p);
    return target;
}

DisplayObjectPtr Harness::click(std::string_view path) {
    auto o = find(path);
    if (!o) return nullptr;
    Rect b = o->getBounds(nullptr);
    // Clipping to the stage keeps the click on screen: an object at x 900 and 300 wide on a 1024
    // stage is clicked at x 962, not 1050. With no part on stage, the full bounds are used.
    Rect visible = b.intersected({0, 0, double(stage().stageWidth()), double(stage().stageHeight())});
    if (!visible.empty()) b = visible;
    return clickAt({b.x + b.width / 2, b.y + b.height / 2});
}

void Harness::type(const std::string& text) {
    stage().textInput(text);
}

bool Harness::key(const std::string& name) {
    uint32_t code = Key::fromName(name);
    if (!code) return false;
    // One-character names send their own byte, so "A" gives 65; other keys except SPACE send 0,
    // meaning no character.
    uint32_t ch = name.size() == 1 ? static_cast<uint8_t>(name[0]) : (code == Key::SPACE ? ' ' : 0);
    stage().keyDown(code, ch);
    stage().keyUp(code, ch);
    return true;
}

std::optional<std::string> Harness::text(std::string_view path) const {
    auto f = as<TextField>(find(path));
    if (!f) return std::nullopt;
    return f->text();
}

namespace {
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Line breaks are escaped so that each object stays on one line of the tree.
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

void listTree(const DisplayObject& o, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << (o.name().empty() ? "-" : o.name()) << " ["
        << displayKindName(o.kind());
    if (!o.artClass().empty()) out << " " << o.artClass();
    out << "]";
    if (!o.visible()) out << " hidden";
    if (auto* c = dynamic_cast<const Clip*>(&o); c && c->totalFrames() > 1) {
        out << " frame " << c->currentFrame() << "/" << c->totalFrames();
        if (!c->currentLabel().empty()) out << " label " << c->currentLabel();
        out << (c->isPlaying() ? " playing" : " stopped");
    }
    if (auto* t = dynamic_cast<const TextField*>(&o)) out << " " << quoted(t->text());
    if (auto* b = dynamic_cast<const SimpleButton*>(&o)) {
        // Indexed by the numeric value of pointerState(), so the order must match that enum.
        static const char* states[] = {"up", "over", "down"};
        out << " " << states[static_cast<int>(b->pointerState())] << (b->enabled() ? "" : " disabled");
    }
    out << "\n";
    // A button is tested before Container and lists only the look it shows now, not its other
    // states.
    if (auto* b = dynamic_cast<const SimpleButton*>(&o)) {
        if (b->shownLook()) listTree(*b->shownLook(), depth + 1, out);
    } else if (auto* c = dynamic_cast<const Container*>(&o)) {
        for (auto& ch : c->children())
            listTree(*ch, depth + 1, out);
    }
}
}  // namespace

std::string Harness::tree(std::string_view path) const {
    auto o = find(path);
    if (!o) return "";
    std::ostringstream out;
    listTree(*o, 0, out);
    return out.str();
}

bool Harness::snapshot(const std::string& pngPath) const {
    return Renderer::writePng(*runtime_->stage(), pngPath);
}

std::string Harness::pathOf(const DisplayObject& o) {
    std::string path;
    auto self = std::const_pointer_cast<DisplayObject>(o.shared_from_this());
    // Climbs from the object and puts each name in front: "c", then "b.c", then "a.b.c". The stage
    // itself gives an empty path.
    for (auto p = self; p && p->kind() != DisplayKind::Stage; p = p->parentObject()) {
        // A button's look is not part of a path: paths enter buttons through it.
        if (auto parent = p->parentObject(); parent && parent->kind() == DisplayKind::Button) continue;
        path = path.empty() ? p->name() : p->name() + "." + path;
    }
    return path;
}

}  // namespace testkit
