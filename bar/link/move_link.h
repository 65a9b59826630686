// The move utility as the bar sees it: the options menu starts it and links
// to it, and its change notices ask the bar to read everything again, one
// reload at a time and at most one per ReloadGapMs.
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;
namespace vesk::link {
class LinkLabel;
}  // namespace vesk::link

namespace vesk {

class MoveLink : public QObject {
  Q_OBJECT

 public:
  // The link's label is a hidden child of `bar`.
  explicit MoveLink(QWidget* bar);

  // Notices are answered only while the bar runs: from the end of its
  // start-up to its shutdown.
  void SetActive(bool active) { active_ = active; }

  // Links first, then starts the utility; says when either fails.
  void StartMoveUtility();
  // The utility changed entries.
  void lblLink_LinkNotify();

  link::LinkLabel* lblLink;  // the link to the move utility, never shown
  // The least time from the end of one reload to the start of the next, so
  // that a flood of change notices cannot keep the bar behind its loading
  // screen.
  int ReloadGapMs = 2000;

 signals:
  // Read everything again and redraw; returns when done (the loading
  // screen lets events run meanwhile).
  void reloadWanted();

 private:
  void Reload();

  QWidget* bar_;
  bool active_ = false;
  bool reloading_ = false;
  bool reloadAgain_ = false;
  QTimer reloadPause_;  // runs from the end of a reload for ReloadGapMs
  bool toldNoLink_ = false;
};

}  // namespace vesk
