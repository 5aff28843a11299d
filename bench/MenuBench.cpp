// The leaderboards with many stored records: loading and sorting them (10,000, and 100,000 and
// 1,000,000 for the layered menu's full sort), and one frame of the leaderboard layer showing
// 10,000.
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "foundation/Settings.h"
#include "menu/Constroler.h"
#include "menu/RankLayer.h"
#include "scenes/Scenes.h"
#include "table/Result.h"
#include "table/ScoreRecords.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Random.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Each benchmark writes generated record text into an in-memory preference store before its timed
// loop, so generation is not measured. Two of them time loading and sorting from that store, and
// the third hands the store to an engine and times whole frames. This count applies wherever a
// benchmark passes none of its own.
constexpr int kRecords = 10000;

// Scores of won time trials (1 to 719 seconds left, many equal), or rising ones: a player who
// gets better every game, the exchange procedure's costliest order.
std::string storedRecords(bool rising, int count = kRecords)
{
    // The fixed seed gives every run the same records, so timings can be compared.
    platform::Random random(9);
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ';';
        // With 10000 rising records, i = 0 gives 1 and i = 9999 gives 1 + 717 = 718, so about 14
        // neighbours share each score.
        const int s = rising ? 1 + static_cast<int>(static_cast<long long>(i) * 718 / count) : random.intIn(1, 719);
        const int month = random.intIn(1, 12);  // one draw a statement: a fixed order
        // The year moves on every 2000 records, so 10000 of them span 2020 to 2024. Days stop at
        // 28 to be valid in any month.
        text += pool::Result::recordText(2020 + i / 2000, month, random.intIn(1, 28), s);
    }
    return text;
}

void BM_LeaderboardLoadAndSortAll(benchmark::State& state)
{
    platform::MemoryPrefs prefs;
    prefs.setString(pool::prefkeys::gameData, storedRecords(state.range(0) != 0, static_cast<int>(state.range(1))));
    for (auto _ : state) {
        // The list is loaded afresh in each iteration, so every sort starts from the stored order
        // and not from the last result. The time therefore includes loading and filtering.
        std::vector<std::string> records = pool::RankLayer::listable(pool::Result::LoadDataAdvance(prefs));
        pool::RankLayer::RecordsSort(records);
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_LeaderboardLoadAndSortAll)
    ->ArgNames({"rising", "records"})
    ->ArgsProduct({{0, 1}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

void BM_StartMenuLoadAndSortEightBest(benchmark::State& state)
{
    platform::MemoryPrefs prefs;
    prefs.setString(pool::prefkeys::gameData, storedRecords(state.range(0) != 0));
    for (auto _ : state) {
        // Unlike the full sort above, this path has no listable step.
        std::vector<std::string> records = pool::Result::LoadDataAdvance(prefs);
        pool::exchangeSortByScore(records, 8);
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_StartMenuLoadAndSortEightBest)->ArgName("rising")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LeaderboardLayerFrame(benchmark::State& state)
{
    auto prefs = std::make_unique<platform::MemoryPrefs>();
    prefs->setString(pool::prefkeys::gameData, storedRecords(false));
    platform::Backends backends;
    // The store must be filled before this move, which leaves the local pointer null.
    backends.prefs = std::move(prefs);
    platform::Engine engine(std::move(backends));
    engine.device().screenWidth = 1920;
    engine.device().screenHeight = 1080;
    pool::registerScenes(engine, pool::MenuFrontEnd::Layers);
    engine.loadScene("MenuScene");
    engine.runFrame();
    auto* switcher = engine.find("Menu")->getComponent<pool::Constroler>();
    switcher->ChangeScrip(pool::ConstOfMenu::MainID, pool::ConstOfMenu::RankID);
    engine.runFrame();
    auto* rank = engine.find("Menu")->getComponent<pool::RankLayer>();
    // maxHeight is read only after the layer has been switched to and given a frame. A height of
    // 1000 would give -500.
    rank->groupY = -static_cast<float>(rank->maxHeight) * 0.5f;  // mid-list
    for (auto _ : state) engine.runFrame();
    state.counters["rows"] = static_cast<double>(rank->showRecords.size());
    // This static pointer outlasts the local engine, and the library may call this function again,
    // so it is cleared before the engine is destroyed on return.
    pool::Settings::control = nullptr;
}
BENCHMARK(BM_LeaderboardLayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
