// Whole operations on the key tree as the programs run them: the first-start
// write of the 150 empty entries, loading every section and all entries, the
// settings dialog's save and the store of one changed entry.
#include <benchmark/benchmark.h>

#include "settings/entry_store.h"
#include "settings/launcher_entries.h"
#include "settings/load_all_settings.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;

void BM_FirstStartWritesEntries(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<testsupport::PrivateRegistry>();
    state.ResumeTiming();
    bool firstStart = false;
    OpenRegistryTree(&firstStart);
    InitialiseEntries();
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
void FillTree(EntryStore& entries, SettingsStore& settings) {
  bool firstStart = false;
  OpenRegistryTree(&firstStart);
  EntryTable table;
  std::vector<int> all;
  for (int n = 1; n <= kEntryCount; ++n) {
    table[static_cast<std::size_t>(n)] = {"Entry " + std::to_string(n),
                                           "/usr/bin/program --option " + std::to_string(n), "/home/user",
                                           "/usr/share/icons/hicolor/32x32/apps/program.png", 0};
    all.push_back(n);
  }
  entries.StoreAll(table, all);
  settings.Load();
  SetupSources sources = DialogSources();
  settings.Save(sources);
  SaveResumeState(DefaultResumeSettings());
}

void BM_LoadAllSettings(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  EntryStore entries;
  SettingsStore settings;
  FillTree(entries, settings);
  for (auto _ : state) {
    LoadAllSettings(settings, entries);
    benchmark::DoNotOptimize(entries.entry(150).Command.data());
  }
  CloseRegistryTree();
}
BENCHMARK(BM_LoadAllSettings)->Unit(benchmark::kMillisecond);

// Each round changes a value, as a user does, so that every save writes.
void BM_SaveAllSettings(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  EntryStore entries;
  SettingsStore settings;
  FillTree(entries, settings);
  SetupSources sources = DialogSources();
  int round = 0;
  for (auto _ : state) {
    sources.sldButtonNum = static_cast<std::int16_t>(3 + round++ % 13);
    benchmark::DoNotOptimize(settings.Save(sources));
  }
  CloseRegistryTree();
}
BENCHMARK(BM_SaveAllSettings)->Unit(benchmark::kMillisecond);

void BM_SaveLauncherEntry(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  EntryStore entries;
  SettingsStore settings;
  FillTree(entries, settings);
  int round = 0;
  for (auto _ : state) {
    const int n = round % kEntryCount + 1;
    LauncherEntry entry = entries.entry(n);
    entry.Title = "Entry " + std::to_string(n) + " saved " + std::to_string(round++);
    benchmark::DoNotOptimize(entries.Store(n, entry));
  }
  CloseRegistryTree();
}
BENCHMARK(BM_SaveLauncherEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
