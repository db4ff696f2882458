// Feeds the saved-game loader whatever the fuzzer makes. The first byte
// picks the layer: 0 the bytes of a slot's store, 1 a document compressed as
// a store holds it, anything else a pasted document (LOAD FROM XML). A game
// that loads plays a day and is saved again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "haldrune/events/DayManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/game/SavedGame.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "platform/services/local_store.h"
#include "platform/services/zlib_util.h"
#include "testkit/harness.h"

namespace {

testkit::Harness& harness() {
    static auto* h = [] {
        auto* made = new testkit::Harness();
        made->startGame();
        made->step(10);
        return made;
    }();
    return *h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace haldrune;
    if (size == 0) return 0;
    auto& h = harness();
    const uint8_t mode = data[0];
    std::span<const uint8_t> body(data + 1, size - 1);
    const std::string store = SaveManagerCookies::fortCookieName(1);
    bool loaded = false;
    if (mode <= 1) {
        std::vector<uint8_t> bytes = mode == 0 ? std::vector<uint8_t>(body.begin(), body.end())
                                               : platform::zlibCompress(body);
        if (!platform::LocalStore::write(store, bytes)) return 0;
        loaded = SaveManager::loadFort(1);
    } else {
        auto doc = SavedGame::parse(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        if (doc) loaded = SaveManager::loadFort(-1, doc);
    }
    h.step(2);
    if (loaded && Context::fort) {
        DayManager::advanceDay();
        SavedGame::write(2);
    }
    if (Context::gui && Context::gui->noticeMenu) Context::gui->noticeMenu->hide();
    Context::resetGame();
    h.step(3);
    SaveManagerCookies::reset();
    return 0;
}
