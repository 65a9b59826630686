// Whole operations on the key tree as the programs run them: the first-start
// write of the 150 empty entries, loading every section and all entries, the
// settings dialog's save and the store of one changed entry.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "settings/entry_store.h"
#include "settings/key_tree.h"
#include "settings/launcher_entries.h"
#include "settings/load_all_settings.h"
#include "settings/registry_tree.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;

constexpr const char* kProgramFolder = "/opt/vesk";

void BM_FirstStartWritesEntries(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<testsupport::PrivateRegistry>();
    state.ResumeTiming();
    KeyTree tree;
    bool firstStart = false;
    OpenRegistryTree(tree, &firstStart);
    InitialiseEntries(tree);
    tree = KeyTree();
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstStartWritesEntries)->Unit(benchmark::kMillisecond);

SettingsInput DialogInput() {
  SettingsInput input = InputFrom(DefaultSettings(kProgramFolder));
  input.General.FontName = "IPAPGothic";
  input.Resource.ResourceYellow = "40";
  input.Resource.ResourceRed = "20";
  input.Alarm.Interval = "1";
  return input;
}

// A tree as after some use: 150 filled entries and every section saved.
void FillTree(KeyTree& tree, EntryStore& entries, SettingsStore& settings) {
  bool firstStart = false;
  OpenRegistryTree(tree, &firstStart);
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
  SettingsInput input = DialogInput();
  settings.Save(input);
  SaveResumeState(tree, DefaultResumeSettings());
}

void BM_LoadAllSettings(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  KeyTree tree;
  EntryStore entries(tree);
  SettingsStore settings(tree, kProgramFolder);
  FillTree(tree, entries, settings);
  for (auto _ : state) {
    LoadAllSettings(settings, entries);
    benchmark::DoNotOptimize(entries.entry(150).Command.data());
  }
  tree = KeyTree();
}
BENCHMARK(BM_LoadAllSettings)->Unit(benchmark::kMillisecond);

// Each round changes a value, as a user does, so that every save writes.
void BM_SaveAllSettings(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  KeyTree tree;
  EntryStore entries(tree);
  SettingsStore settings(tree, kProgramFolder);
  FillTree(tree, entries, settings);
  SettingsInput input = DialogInput();
  int round = 0;
  for (auto _ : state) {
    input.Page.ButtonNum = 3 + round++ % 13;
    benchmark::DoNotOptimize(settings.Save(input));
  }
  tree = KeyTree();
}
BENCHMARK(BM_SaveAllSettings)->Unit(benchmark::kMillisecond);

void BM_SaveLauncherEntry(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  KeyTree tree;
  EntryStore entries(tree);
  SettingsStore settings(tree, kProgramFolder);
  FillTree(tree, entries, settings);
  int round = 0;
  for (auto _ : state) {
    const int n = round % kEntryCount + 1;
    LauncherEntry entry = entries.entry(n);
    entry.Title = "Entry " + std::to_string(n) + " saved " + std::to_string(round++);
    benchmark::DoNotOptimize(entries.Store(n, entry));
  }
  tree = KeyTree();
}
BENCHMARK(BM_SaveLauncherEntry)->Unit(benchmark::kMillisecond);

// The settings dialog's store while another process writes a page
// operation (20 entries, one transaction) every `range(0)` ms, or back to
// back with 0: how long a store waits for the lock at most, and how often
// the interactive wait is too short. Each round is one store.
void BM_SaveWhileAnotherProcessWrites(benchmark::State& state) {
  testsupport::PrivateRegistry store;
  KeyTree tree;
  EntryStore entries(tree);
  SettingsStore settings(tree, kProgramFolder);
  FillTree(tree, entries, settings);
  tree = KeyTree();
  vesk::registry::ResetForTesting();
  int started[2];
  if (pipe(started) != 0) return;
  const pid_t writer = fork();
  if (writer == 0) {
    vesk::registry::ResetForTesting();
    KeyTree theirTree;
    bool firstStart = false;
    OpenRegistryTree(theirTree, &firstStart);
    EntryStore theirs(theirTree);
    theirs.Load();
    std::vector<int> page(20);
    for (int round = 0;; ++round) {
      EntryTable next = theirs.table();
      for (int k = 0; k < 20; ++k) {
        page[static_cast<std::size_t>(k)] = 1 + (round * 20 + k) % kEntryCount;
        next[static_cast<std::size_t>(page[static_cast<std::size_t>(k)])].Title = "round " + std::to_string(round);
      }
      theirs.StoreAll(next, page);
      if (round == 0) (void)!write(started[1], "x", 1);
      if (state.range(0) > 0) usleep(static_cast<useconds_t>(state.range(0) * 1000));
    }
  }
  char byte = 0;
  (void)!read(started[0], &byte, 1);  // the other is writing
  close(started[0]);
  close(started[1]);
  vesk::registry::SetBusyWait(vesk::registry::kInteractiveBusyWaitMs);
  bool firstStart = false;
  OpenRegistryTree(tree, &firstStart);
  settings.Load();
  SettingsInput input = DialogInput();
  double longest = 0;
  int refused = 0;
  int round = 0;
  for (auto _ : state) {
    input.Page.ButtonNum = 3 + round++ % 13;
    const auto start = std::chrono::steady_clock::now();
    if (settings.Save(input) != vesk::registry::kSuccess) ++refused;
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  state.counters["longest_ms"] = longest;
  state.counters["refused"] = refused;
  vesk::registry::SetBusyWait(vesk::registry::kDefaultBusyWaitMs);
  tree = KeyTree();
}
BENCHMARK(BM_SaveWhileAnotherProcessWrites)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(0)->Arg(2)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
