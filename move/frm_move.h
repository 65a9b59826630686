// The move utility's window: two page views side by side with their page
// selectors, the mode and the four operations. It is the link's source for
// the bar from the moment it exists: service VeskMove, topic frmMove, item
// lblLink.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <QWidget>
#include <array>
#include <string>

#include "move/move_logic.h"
#include "platform/link/source.h"
#include "settings/entry_store.h"
#include "settings/key_tree.h"
#include "settings/settings_store.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vesk::controls {
class Panel3D;
class PictureBox;
class RibbonButton;
}  // namespace vesk::controls

namespace vesk {

class frmMove : public QWidget {
  Q_OBJECT

 public:
  // `programFolder` is the folder of the program file, where the help is.
  explicit frmMove(std::string programFolder, QDBusConnection bus = QDBusConnection::sessionBus(),
                   QWidget* parent = nullptr);
  ~frmMove() override;

  // Start-up once the program may run (one copy, the right argument): the
  // key tree, the loading screen, the first two pages. Shown by the caller.
  void Form_Load();

  // The page views and selection (frm_move_views.cpp).
  void DrawPageView(controls::PictureBox* view, int page);
  void picFrom_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
  void picTo_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
  void rbnPageFrom_Click(int index, bool value);
  void rbnPageTo_Click(int index, bool value);
  void optMode_Click(int index);

  // The operations (frm_move_operations.cpp).
  void cmdMove_Click();
  void cmdCopy_Click();
  void cmdExchange_Click();
  void cmdClear_Click();
  void cmdClose_Click();

  controls::PictureBox* picFrom;
  controls::PictureBox* picOneFrom;
  QLabel* imgArrow;
  controls::PictureBox* picTo;
  controls::PictureBox* picOneTo;
  controls::Panel3D* pnlPageFrom;
  controls::Panel3D* pnlPageTo;
  std::array<controls::RibbonButton*, 16> rbnPageFrom{};  // [1..15]
  std::array<controls::RibbonButton*, 16> rbnPageTo{};
  QGroupBox* fraMode;
  std::array<QRadioButton*, 2> optMode{};
  QPushButton* cmdMove;
  QPushButton* cmdCopy;
  QPushButton* cmdExchange;
  QPushButton* cmdClear;
  QPushButton* cmdClose;
  QLabel* lblLink;  // the link value, never shown
  QString HelpFileName;
  // The two sides' selections, and whether any operation ran.
  MoveStateRecord MoveState;

  // What the bar's link reads.
  const link::Source& linkSource() const { return link_; }
  // The settings and entries the window shows; its operations store through them.
  const SettingsStore& settings() const { return settings_; }
  EntryStore& entries() { return entries_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing, by cmdClose or the close box, signals the bar after a change.
  void closeEvent(QCloseEvent* event) override;

 private:
  // One side of the window: its view, highlight and part of MoveState.
  struct Side {
    controls::PictureBox* view;
    controls::PictureBox* highlight;
    std::int16_t& page;
    std::int16_t& slot;
    std::int16_t& index;
  };
  Side FromSide();
  Side ToSide();
  void SelectCell(const Side& side, int x, int y);
  void ShowPageOn(const Side& side, int page);
  void PressPageButton(std::array<controls::RibbonButton*, 16>& selector, const Side& side, int index, bool value);
  void PlaceHighlight(const Side& side);
  void DrawHighlight(const Side& side);

  OperationMode Mode() const;
  // Runs one operation: everything it changes is stored in one transaction,
  // then the common refresh. When the store refuses, nothing is stored and
  // the registry failure box says so; the views keep what the store holds.
  void Operate(EntryWrites (*operation)(const Operands&, EntryTable&));
  void SetLinkValue(int value);

  const std::string programFolder_;
  // Opened by Form_Load; declared before the stores, which go through it.
  KeyTree tree_;
  SettingsStore settings_;
  EntryStore entries_;
  link::Source link_;
  int linkValue_ = 0;
  bool closed_ = false;
};

}  // namespace vesk
