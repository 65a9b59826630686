// Icon extraction and counting from hostile PE libraries, written at bench
// time, against a plain library of one section and one icon in the same run:
// what the bar pays for one launcher button, and the registration dialog for
// counting a file's icons. Then the pictures of one launcher page of ten
// files (PNG or SVG, written at bench time) as a page switch from the files
// makes them: each file decoded whole, decoded at the button's size, and
// looked up in the launcher's kept pictures with the files unchanged.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QLinearGradient>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/icons/icons.h"
#include "platform/icons/picture_cache.h"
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

// Ten icon files of one kind: 0 PNG pictures of 48 px, 1 SVG pictures.
const std::vector<std::string>& PageOf(const benchmark::State& state) {
  static const testsupport::TempDir dir;
  static const std::vector<std::vector<std::string>> pages = [] {
    std::vector<std::vector<std::string>> made(2);
    for (int i = 0; i < 10; ++i) {
      QImage picture(48, 48, QImage::Format_ARGB32);
      picture.fill(Qt::transparent);
      QPainter painter(&picture);
      QLinearGradient gradient(0, 0, 48, 48);
      gradient.setColorAt(0, QColor::fromHsv(i * 36, 255, 255));
      gradient.setColorAt(1, Qt::black);
      painter.setBrush(gradient);
      painter.drawEllipse(2, 2, 44, 44);
      painter.end();
      made[0].push_back((dir / ("icon" + std::to_string(i) + ".png")).string());
      picture.save(QString::fromStdString(made[0].back()), "PNG");
      made[1].push_back((dir / ("icon" + std::to_string(i) + ".svg")).string());
      std::ofstream(made[1].back())
          << "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>"
          << "<defs><linearGradient id='g'><stop offset='0' stop-color='hsl(" << i * 36
          << ",100%,50%)'/><stop offset='1' stop-color='black'/></linearGradient></defs>"
          << "<circle cx='24' cy='24' r='22' fill='url(#g)'/><path d='M12 24h24M24 12v24' stroke='white' "
          << "stroke-width='3'/></svg>";
    }
    return made;
  }();
  return pages[static_cast<std::size_t>(state.range(0))];
}

const char* PageLabel(const benchmark::State& state) { return state.range(0) == 0 ? "10 PNG files" : "10 SVG files"; }

void BM_PageDecodedWhole(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& file : PageOf(state))
      benchmark::DoNotOptimize(vesk::icons::RenderIcon(vesk::icons::ExtractIcon(file, 0).icon, 32).constBits());
  state.SetLabel(PageLabel(state));
}
BENCHMARK(BM_PageDecodedWhole)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_PageDecodedAtButtonSize(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& file : PageOf(state))
      benchmark::DoNotOptimize(vesk::icons::ExtractIconPicture(file, 0, 32).picture.constBits());
  state.SetLabel(PageLabel(state));
}
BENCHMARK(BM_PageDecodedAtButtonSize)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_PageFromKeptPictures(benchmark::State& state) {
  vesk::icons::PictureCache cache;
  for (const std::string& file : PageOf(state)) cache.Picture(file, 0, 32);
  for (auto _ : state)
    for (const std::string& file : PageOf(state))
      benchmark::DoNotOptimize(cache.Picture(file, 0, 32).picture.constBits());
  state.SetLabel(PageLabel(state));
}
BENCHMARK(BM_PageFromKeptPictures)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
