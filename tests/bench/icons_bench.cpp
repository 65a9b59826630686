// Icon extraction from a PE library crowded with 65,535 sections and one
// group naming 65,535 icons, against a plain library of one section and one
// icon, both written at bench time. What the bar pays for one launcher button.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <fstream>

#include "platform/icons/icons.h"
#include "tests/support/pe_writer.h"
#include "tests/support/temp_dir.h"

namespace {

struct Libraries {
  testsupport::TempDir dir;
  std::string plain = (dir / "plain.dll").string();
  std::string crowded = (dir / "crowded.dll").string();

  Libraries() {
    Write(plain, testsupport::WriteCrowdedLibrary({1, 1}));
    Write(crowded, testsupport::WriteCrowdedLibrary({65535, 65535}));
  }

  static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
};

const Libraries& Files() {
  static const Libraries files;
  return files;
}

const std::string& FileOf(const benchmark::State& state) {
  return state.range(0) == 0 ? Files().plain : Files().crowded;
}

void BM_ExtractIcon(benchmark::State& state) {
  const std::string& file = FileOf(state);
  for (auto _ : state) {
    const icons::ExtractResult result = icons::ExtractIcon(file, 0);
    if (result.outcome != icons::Outcome::Found) state.SkipWithError("no icon");
    benchmark::DoNotOptimize(result.icon.images.data());
  }
  state.SetLabel(state.range(0) == 0 ? "plain" : "65535 sections, 65535 icons");
}
BENCHMARK(BM_ExtractIcon)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CountIcons(benchmark::State& state) {
  const std::string& file = FileOf(state);
  for (auto _ : state) {
    if (icons::ConsecutiveIconCount(file, 1001) != 1) state.SkipWithError("wrong count");
  }
  state.SetLabel(state.range(0) == 0 ? "plain" : "65535 sections, 65535 icons");
}
BENCHMARK(BM_CountIcons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
