// Icon extraction and counting from hostile PE libraries, written at bench
// time, against a plain library of one section and one icon in the same run:
// what the bar pays for one launcher button, and the registration dialog for
// counting a file's icons.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/icons/icons.h"
#include "tests/support/pe_writer.h"
#include "tests/support/temp_dir.h"

namespace {

struct Fixture {
  const char* label;
  testsupport::CrowdedLibrary shape;
  int count;  // what counting must find
};

const Fixture kFixtures[] = {
    {"plain", {1, 1}, 1},
    {"65535 sections, one group naming 65535 icons", {65535, 65535}, 1},
    {"1001 groups, each naming 255 broken icons before a good one", {1, 256, 0xFFFF0000, 1001, 255}, 1001},
};

const std::string& FileOf(const benchmark::State& state) {
  static const testsupport::TempDir dir;
  static const std::vector<std::string> files = [] {
    std::vector<std::string> paths;
    for (const Fixture& fixture : kFixtures) {
      paths.push_back((dir / ("library" + std::to_string(paths.size()) + ".dll")).string());
      const std::vector<std::uint8_t> bytes = testsupport::WriteCrowdedLibrary(fixture.shape);
      std::ofstream(paths.back(), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return paths;
  }();
  return files[static_cast<std::size_t>(state.range(0))];
}

void BM_ExtractIcon(benchmark::State& state) {
  const std::string& file = FileOf(state);
  for (auto _ : state) {
    const vesk::icons::ExtractResult result = vesk::icons::ExtractIcon(file, 0);
    if (result.outcome != vesk::icons::Outcome::Found) state.SkipWithError("no icon");
    benchmark::DoNotOptimize(result.icon.images.data());
  }
  state.SetLabel(kFixtures[state.range(0)].label);
}
BENCHMARK(BM_ExtractIcon)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_CountIcons(benchmark::State& state) {
  const std::string& file = FileOf(state);
  const Fixture& fixture = kFixtures[state.range(0)];
  for (auto _ : state) {
    if (vesk::icons::ConsecutiveIconCount(file, 1001) != fixture.count) state.SkipWithError("wrong count");
  }
  state.SetLabel(fixture.label);
}
BENCHMARK(BM_CountIcons)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
