#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/PersistentStore.h"

namespace {

/// A store file in a fresh temporary folder, removed when the benchmark ends.
class TempStore {
public:
    TempStore()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvik-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_folder = pattern;
    }
    ~TempStore()
    {
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    std::string Path() const { return (m_folder / "prefs.sqlite3").string(); }
    bool Valid() const { return !m_folder.empty(); }

private:
    std::filesystem::path m_folder;
};

/// One committed SetInt on a file store in WAL mode, rewriting a key among a few live ones.
void BM_SetIntCommitted(benchmark::State& state)
{
    TempStore folder;
    Engine::PersistentStore store;
    if (!folder.Valid() || !store.Open(folder.Path())) {
        state.SkipWithError("store could not be opened on a file");
        return;
    }
    const std::string keys[] = {"Level", "Tutorial", "SkyBoxMaterials", "no_ads"};
    for (const auto& key : keys) store.SetInt(key, 0);
    int value = 0;
    for (auto _ : state) {
        if (!store.SetInt(keys[value & 3], value)) state.SkipWithError("write failed");
        ++value;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntCommitted)->Unit(benchmark::kMicrosecond);

/// A GetInt of a present key, for comparison with the write.
void BM_GetInt(benchmark::State& state)
{
    TempStore folder;
    Engine::PersistentStore store;
    if (!folder.Valid() || !store.Open(folder.Path())) {
        state.SkipWithError("store could not be opened on a file");
        return;
    }
    store.SetInt("Level", 7);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Level"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
