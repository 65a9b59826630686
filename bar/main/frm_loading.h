// The loading screen: shown modally while the entries are first written and
// while every setting and entry is read. Its work starts 500 ms after it is
// shown, from one of its two one-shot timers, and closes it.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

#include "settings/launcher_entries.h"

class QLabel;
class QProgressBar;

namespace vesk {

class frmLoading : public QDialog {
  Q_OBJECT

 public:
  using Step = std::function<void(frmLoading& screen)>;

  explicit frmLoading(QWidget* parent = nullptr);

  // Shows the screen with `message`; `step` runs from tmrInitial (the first-
  // start initialisation) or tmrLoading (the loading step) and the screen
  // closes when it returns.
  enum class Timer { Initial, Loading };
  static void Run(QWidget* parent, const QString& message, Timer timer, Step step);
  // How long the screen shows before its step starts; tests change it.
  static inline int StepDelayMs = 500;

  void SetProgress(int value);
  // Lets pending window messages run, as the steps do between two entries.
  static void ProcessEvents();

  QLabel* lblThisApp;
  QLabel* lblMsg;
  QProgressBar* prgLoading;
  QTimer tmrInitial;
  QTimer tmrLoading;

 protected:
  // Centred once shown, when the window manager's frame is known.
  void showEvent(QShowEvent* event) override;

 private:
  void Form_Load();
  void RunStep(QTimer& timer);

  Step step_;
};

// The two uses of the screen, in both programs' start-up and the bar's reload.
// The first-start initialisation: the 150 empty entries are written while
// the screen says "初期設定をしています...", and one error box follows when
// any write failed.
void RunInitialiseEntries(QWidget* parent);
// The loading step behind "ﾛｰﾃﾞｨﾝｸﾞしています...", the entry loader moving
// the screen's progress bar; the other hooks are the caller's.
void RunLoadAllSettings(QWidget* parent, EntryLoadHooks hooks);

}  // namespace vesk
