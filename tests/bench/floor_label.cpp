// The floor the bar's footprint is compared with: a plain Qt program that
// shows one Japanese label in IPAPGothic and writes the time into it every
// second, as the bar's clock panel does.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label;
  label.setFont(QFont("IPAPGothic", 9));
  label.setFixedSize(94, 25);
  const auto tick = [&] { label.setText(QString::fromUtf8("時刻 ") + QTime::currentTime().toString("h:mm:ss")); };
  tick();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, tick);
  timer.start(1000);
  label.show();
  return QApplication::exec();
}
