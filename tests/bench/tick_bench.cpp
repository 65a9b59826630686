// What one tick of the main timer costs on the real bar (offscreen): with the
// default panels, and with every panel and the probe; a tick that changes no
// caption, as most ticks are. Prints figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/support/whole_bar.h"
#include "platform/system/message_box.h"
#include "settings/settings.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;

void RunTicks(benchmark::State& state, bool everyPanel) {
  testsupport::PrivateRegistry store;
  for (const char* library : {"libsysmeter16.so", "libsysmeter32.so"})
    std::filesystem::copy_file(std::filesystem::path(VESK_PROGRAM_DIR) / library, store.dir() / library);
  vesk::system::SetMessageBoxHandler([](const QString&, const QString&, vesk::system::MessageIcon) {});
  auto bar = std::make_unique<frmVesk>(store.dir().string());
  bar->EndProcess = [] {};
  bar->Form_Load();
  bar->show();
  bar->panels().tmrMain.stop();
  if (everyPanel) {
    SettingsRecord settings = bar->settings().record();
    settings.Resource.Visible = 1;
    settings.Resource.Mode = 1;
    settings.Memory.Type = 2;
    settings.Alarm.Visible = 1;
    bar->settings().Replace(settings);
    bar->PanelArrange();
  }
  bar->panels().tmrMain_Timer();
  QApplication::processEvents();
  for (auto _ : state) {
    bar->panels().tmrMain_Timer();
    QApplication::processEvents();  // any repaint the tick asked for
  }
  bar.reset();
}

void DefaultPanels(benchmark::State& state) { RunTicks(state, false); }
void EveryPanel(benchmark::State& state) { RunTicks(state, true); }
BENCHMARK(DefaultPanels)->Unit(benchmark::kMicrosecond);
BENCHMARK(EveryPanel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
