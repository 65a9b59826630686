// The tooltips: the tip window and tmrToolTips, which polls the pointer so
// that tips work whether or not the bar has the focus.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "bar/tips/pointer_watch.h"
#include "bar/tips/tip_choice.h"
#include "bar/tips/tip_window.h"
#include "settings/entry_store.h"
#include "settings/settings_store.h"

class QWidget;

namespace vesk {

class TipController : public QObject {
  Q_OBJECT

 public:
  // Which tip button a widget of the bar is.
  using ButtonFinder = std::function<PointedButton(const QWidget* widget)>;

  // Tips are shown for the buttons of `bar` that buttonOf names; the entry
  // of a launcher button is the one on the page currentPage tells.
  TipController(QWidget* bar, const SettingsStore& settings, const EntryStore& entries, ButtonFinder buttonOf,
                std::function<int()> currentPage);
  ~TipController() override;

  // Shows text in the tip window, with its top 18 pixels below the pointer
  // and its left edge 2 pixels left of it, kept inside the screen's right
  // edge; an empty text hides the tip. No tip comes up while a modal window
  // is open.
  void ShowToolTip(const QString& text, const QColor& color);
  void HideToolTip();
  // The tip window once it has been made, else nullptr.
  frmTips* TipWindow() const { return tipWindow_.get(); }
  // True exactly while the tip window is on the screen.
  bool TipWindowShown() const;

  // True when tmrToolTips ticked since the last call: the main tick asks.
  bool TakeTicked();

  // The pointer's place on the screen, in logical pixels: from the bar's own
  // events while it is over the bar, else asked of the display server.
  QPoint PointerPosition();
  // Replaces where PointerPosition comes from (tests); empty restores the pointer.
  void SetPointerProbe(std::function<QPoint()> probe) { pointerProbe_ = std::move(probe); }

  void tmrToolTips_Timer();

  QTimer tmrToolTips;
  // Set by every tick of the tooltip timer; TakeTicked reads and clears it.
  std::int16_t TipsTimerTicked = 0;

 private:
  // The server's answer is taken again at least this often while the bar's
  // events say the pointer is over it: while another program holds the
  // pointer, Qt hears of no leave.
  static constexpr int kConfirmMs = 250;

  // The pointer's place as the display server (or the probe) says.
  QPoint AskedPointerPosition() const;
  // The widget under the pointer, or nullptr off the bar.
  QWidget* WidgetUnderPointer();

  QWidget* bar_;
  const SettingsStore& settings_;
  const EntryStore& entries_;
  ButtonFinder buttonOf_;
  std::function<int()> currentPage_;
  std::function<QPoint()> pointerProbe_;
  PointerWatch pointerWatch_;
  QElapsedTimer lastAsked_;  // since the display server was last asked
  std::unique_ptr<frmTips> tipWindow_;
  QPointer<QWidget> LastTipWindow;  // under the pointer at the last tick
  bool tipFailureShown_ = false;
};

}  // namespace vesk
