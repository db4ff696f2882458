// Cost of the load screen's summaries when all four slots hold hostile
// stores: a small store that inflates far past the cap, and one that packs
// more tags than the cap into it. Both are refused within the caps, so
// opening the load screen costs milliseconds, not seconds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "haldrune/game/SaveManagerCookies.h"
#include "platform/services/local_store.h"
#include "platform/services/zlib_util.h"
#include "testkit/harness.h"

namespace {

using haldrune::SaveManagerCookies;

std::vector<uint8_t> packedTags(size_t bytes) {
    std::string xml = "<data>";
    while (xml.size() < bytes)
        xml += "<a/>";
    xml += "</data>";
    return platform::zlibCompress({reinterpret_cast<const uint8_t*>(xml.data()), xml.size()});
}

void BM_LoadFortListOfFourBadSlots(benchmark::State& state) {
    testkit::Harness harness;
    // Slots 0 and 1: 64 MiB of tags in about 64 KB; slots 2 and 3: just
    // under the byte cap, but past the tag cap.
    const auto bomb = packedTags(size_t{64} << 20);
    const auto tags = packedTags(SaveManagerCookies::MAX_FORT_XML_BYTES - 64);
    for (int slot = 0; slot < SaveManagerCookies::NUM_SLOTS; ++slot)
        if (!platform::LocalStore::write(SaveManagerCookies::fortCookieName(slot), slot < 2 ? bomb : tags)) {
            state.SkipWithError("the slots could not be written");
            return;
        }
    for (auto _ : state) {
        auto list = SaveManagerCookies::loadFortList();
        if (!list.empty()) state.SkipWithError("a bad slot was read as a game");
        benchmark::DoNotOptimize(list);
    }
    state.counters["stored_bytes"] = static_cast<double>(bomb.size() * 2 + tags.size() * 2);
}
BENCHMARK(BM_LoadFortListOfFourBadSlots)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
