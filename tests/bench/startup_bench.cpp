// The bar's start-up as a whole process, with figures printed when its window
// is first exposed: the moment, the resident size, and the time of page
// switches from files and from the icon list. "label" runs a minimal Qt
// program showing one label instead, for comparing the resident size.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/whole_bar.h"
#include "bar/main/bar_program.h"
#include "settings/settings.h"

namespace {

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Microseconds per call of `draw` over every page, several rounds.
template <typename Draw>
double MicrosecondsPerPage(Draw draw) {
  constexpr int kRounds = 5;
  QElapsedTimer timer;
  timer.start();
  for (int round = 0; round < kRounds; ++round)
    for (int page = 1; page <= vesk::kPageCount; ++page) draw(page);
  return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / (kRounds * vesk::kPageCount);
}

int RunLabel(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("Vesk");
  label.show();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!label.windowHandle() || !label.windowHandle()->isExposed()) return;
    std::printf("shown_ns=%lld rss_kib=%ld\n", NowNs(), ResidentKiB());
    QApplication::exit(0);
  });
  poll.start(0);
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "label") == 0) return RunLabel(argc, argv);
  return vesk::RunBar(argc, argv, [](vesk::frmVesk& bar) {
    std::printf("shown_ns=%lld rss_kib=%ld\n", NowNs(), ResidentKiB());
    // Let the first paint settle before the page switches are timed.
    QTimer::singleShot(1000, &bar, [&bar] {
      std::printf("rss_after_1s_kib=%ld\n", ResidentKiB());
      std::printf("show_page_us=%.1f\n", MicrosecondsPerPage([&](int page) { bar.launcher().ShowPage(page); }));
      if (bar.settings().record().Page.PageChangeAccelerate == 1)
        std::printf("show_page_from_list_us=%.2f\n",
                    MicrosecondsPerPage([&](int page) { bar.launcher().ShowPageFromList(page); }));
      std::fflush(stdout);
      QApplication::exit(0);
    });
  });
}
