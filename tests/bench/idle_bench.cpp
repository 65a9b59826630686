// The idle cost of a whole process: CPU time and context switches of all its
// threads (getrusage) over SECONDS once it has settled, then it ends and
// prints "<CPU ms> <voluntary switches> <involuntary switches>".
//   vesk_idle_bench bar SECONDS    the bar, with the settings in its key tree
//   vesk_idle_bench label SECONDS  the floor: a minimal Qt program that
//                                  writes the time into one label every second
#include <sys/resource.h>

#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/whole_bar.h"
#include "bar/main/bar_program.h"

namespace {

constexpr int kSettleMs = 5000;

struct Usage {
  double cpuMs;
  long voluntary;
  long involuntary;
};

Usage Now() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_nvcsw, usage.ru_nivcsw};
}

// Samples after settling and again SECONDS later, prints and quits.
void Measure(int seconds) {
  static Usage start;
  QTimer::singleShot(kSettleMs, [] { start = Now(); });
  QTimer::singleShot(kSettleMs + seconds * 1000, [] {
    const Usage end = Now();
    std::printf("%.1f %ld %ld\n", end.cpuMs - start.cpuMs, end.voluntary - start.voluntary,
                end.involuntary - start.involuntary);
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "bar") != 0 && std::strcmp(argv[1], "label") != 0)) {
    std::fprintf(stderr, "usage: vesk_idle_bench bar|label SECONDS\n");
    return 2;
  }
  const int seconds = std::stoi(argv[2]);
  int qtArgc = 1;
  if (std::strcmp(argv[1], "bar") == 0) return vesk::RunBar(qtArgc, argv, [seconds](vesk::frmVesk&) { Measure(seconds); });

  QApplication app(qtArgc, argv);
  QLabel label;
  label.setFixedSize(94, 25);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { label.setText(QTime::currentTime().toString("h:mm:ss")); });
  timer.start(1000);
  label.show();
  Measure(seconds);
  return QApplication::exec();
}
