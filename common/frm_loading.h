// The loading screen: shown modally while the entries are first written and
// while every setting and entry is read. Its work starts 500 ms after it is
// shown, from one of its two one-shot timers, and closes it. Nobody else can
// close it: the window manager's close request and Esc are ignored, so that
// its work always runs.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

#include "settings/entry_store.h"
#include "settings/key_tree.h"
#include "settings/settings_store.h"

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
  // Lets pending window messages run, as the steps do between two entries;
  // never while the tree is being read or written.
  static void ProcessEvents();

  // Its own step closes it; nothing else does.
  void reject() override {}

  QLabel* lblThisApp;
  QLabel* lblMsg;
  QProgressBar* prgLoading;
  QTimer tmrInitial;
  QTimer tmrLoading;

 protected:
  // Centred once shown, when the window manager's frame is known.
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void RunStep(QTimer& timer);

  Step step_;
};

// The progress of entry n of 150 on a scale: n / 150 * scale, to the
// nearest whole number (halves to the even one).
int LoadingProgress(int entry, int scale);

// The two uses of the screen, in both programs' start-up and the bar's reload.
// The first-start initialisation: the 150 empty entries are written in one
// transaction while the screen says "初期設定をしています...", and the
// error box follows when they were not.
void RunInitialiseEntries(QWidget* parent, const KeyTree& tree);
// The loading step behind "ﾛｰﾃﾞｨﾝｸﾞしています...": the tree is read into
// both stores, and then, with the read ended, `afterRead` does the caller's
// drawing, moving the progress bar up to 90.
void RunLoadAllSettings(QWidget* parent, SettingsStore& settings, EntryStore& entries, frmLoading::Step afterRead = {});

}  // namespace vesk
