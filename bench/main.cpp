#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/services/local_store.h"

// The saves are measured as the game makes them: written in the background,
// into a data folder on the checkout's disk (the build tree), not on a
// tmpfs /tmp. HALDRUNE_BENCH_TMPDIR chooses another place.
int main(int argc, char** argv) {
    const char* chosen = std::getenv("HALDRUNE_BENCH_TMPDIR");
    std::filesystem::path dir = chosen ? chosen : HALDRUNE_BENCH_DATA_DIR;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    setenv("TMPDIR", dir.c_str(), 1);
    platform::LocalStore::setWritesInBackground(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::LocalStore::finishWrites();
    return 0;
}
