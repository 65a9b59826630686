// Whole operations on the key tree as the programs run them: the first-start
// write of the 150 empty entries, loading every section and all entries, the
// settings dialog's save and the store of one changed entry.
#include <benchmark/benchmark.h>

#include "settings/launcher_entries.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;

void BM_FirstStartWritesEntries(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<testsupport::PrivateRegistry>();
    LauncherEntries = {};
    state.ResumeTiming();
    bool firstStart = false;
    OpenRegistryTree(&firstStart);
    InitialiseEntries({}, {});
    CloseRegistryTree();
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstStartWritesEntries)->Unit(benchmark::kMillisecond);

SetupSources DialogSources() {
  SetupSources sources;
  sources.lblFontName[1] = "IPAPGothic";
  sources.txtFontSize = "10";
  sources.txtResourceColor = {"", "40", "20"};
  sources.txtAlarmInterval = "1";
  return sources;
}

// A tree as after some use: 150 filled entries and every section saved.
void FillTree() {
  bool firstStart = false;
  OpenRegistryTree(&firstStart);
  for (int n = 1; n <= kEntryCount; ++n) {
    LauncherEntries[n] = {"Entry " + std::to_string(n), "/usr/bin/program --option " + std::to_string(n),
                          "/home/user", "/usr/share/icons/hicolor/32x32/apps/program.png", 0};
    SaveLauncherEntry(n);
  }
  SetupSources sources = DialogSources();
  SaveAllSettings(sources);
  SaveResumeState();
}

void BM_LoadAllSettings(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  FillTree();
  for (auto _ : state) {
    LoadAllSettings({});
    benchmark::DoNotOptimize(LauncherEntries[150].Command.data());
  }
  CloseRegistryTree();
}
BENCHMARK(BM_LoadAllSettings)->Unit(benchmark::kMillisecond);

// Each round changes a value, as a user does, so that every save writes.
void BM_SaveAllSettings(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  FillTree();
  SetupSources sources = DialogSources();
  int round = 0;
  for (auto _ : state) {
    sources.sldButtonNum = static_cast<std::int16_t>(3 + round++ % 13);
    benchmark::DoNotOptimize(SaveAllSettings(sources));
  }
  CloseRegistryTree();
}
BENCHMARK(BM_SaveAllSettings)->Unit(benchmark::kMillisecond);

void BM_SaveLauncherEntry(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  FillTree();
  int round = 0;
  for (auto _ : state) {
    const int n = round % kEntryCount + 1;
    LauncherEntries[n].Title = "Entry " + std::to_string(n) + " saved " + std::to_string(round++);
    benchmark::DoNotOptimize(SaveLauncherEntry(n));
  }
  CloseRegistryTree();
}
BENCHMARK(BM_SaveLauncherEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
