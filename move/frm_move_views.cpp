// The two page views, their selection and highlights, the page selectors
// and the mode: every handler keeps MoveState up to date.
#include <QRadioButton>

#include "common/entry_icon.h"
#include "move/frm_move.h"
#include "platform/controls/picture_box.h"
#include "platform/controls/ribbon_button.h"
#include "platform/system/twips.h"
#include "settings/launcher_entries.h"
#include "settings/settings.h"

namespace vesk {
namespace {

double WidthInTwips(const QWidget* view) { return system::PixelsToTwips(view->width()); }
double HeightInTwips(const QWidget* view) { return system::PixelsToTwips(view->height()); }

void DrawEntryOn(controls::PictureBox* picture, const LauncherEntry& e, int position) {
  DrawEntryIcon(picture->image(), e.IconFileName, e.IconIndex, static_cast<std::int16_t>(position));
  picture->update();
}

}  // namespace

frmMove::Side frmMove::FromSide() {
  return {picFrom, picOneFrom, MoveState.FromPage, MoveState.FromSlot, MoveState.FromIndex};
}

frmMove::Side frmMove::ToSide() { return {picTo, picOneTo, MoveState.ToPage, MoveState.ToSlot, MoveState.ToIndex}; }

void frmMove::DrawPageView(controls::PictureBox* view, int page) {
  view->Clear();
  for (int position = 1; position <= kButtonsPerPage; ++position)
    DrawEntryOn(view, entries_.entry(CellEntry(page, position)), position);
}

void frmMove::DrawHighlight(const Side& side) {
  side.highlight->Clear();
  DrawEntryOn(side.highlight, entries_.entry(side.index), 1);
}

void frmMove::PlaceHighlight(const Side& side) {
  const Corner corner = CellCorner(side.slot, WidthInTwips(side.view), HeightInTwips(side.view));
  side.highlight->move(system::TwipsToPixels(corner.left), system::TwipsToPixels(corner.top));
}

// Any mouse button selects; a press beside the cells keeps the selection
// and redraws the highlight where it is.
void frmMove::SelectCell(const Side& side, int x, int y) {
  const int cell = HitTestCell(WidthInTwips(side.view), HeightInTwips(side.view), x, y);
  if (cell > 0) {
    side.slot = static_cast<std::int16_t>(cell);
    side.index = CellEntry(side.page, cell);
  }
  PlaceHighlight(side);
  DrawHighlight(side);
}

void frmMove::picFrom_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) {
  SelectCell(FromSide(), at.x(), at.y());
}

void frmMove::picTo_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) { SelectCell(ToSide(), at.x(), at.y()); }

// The cell stays: the selection moves to the same cell of the new page.
void frmMove::ShowPageOn(const Side& side, int page) {
  side.page = static_cast<std::int16_t>(page);
  side.index = CellEntry(page, side.slot);
  DrawPageView(side.view, page);
  DrawHighlight(side);
}

// Exactly one button of a selector is down: pressing one releases the others.
void frmMove::PressPageButton(std::array<controls::RibbonButton*, 16>& selector, const Side& side, int index,
                              bool value) {
  // Only the press counts: the release of the page given up says nothing new.
  if (!value) return;
  for (int p = 1; p <= kPageCount; ++p)
    if (p != index) selector[p]->setValue(false);
  ShowPageOn(side, index);
}

void frmMove::rbnPageFrom_Click(int index, bool value) { PressPageButton(rbnPageFrom, FromSide(), index, value); }

void frmMove::rbnPageTo_Click(int index, bool value) { PressPageButton(rbnPageTo, ToSide(), index, value); }

void frmMove::optMode_Click(int index) {
  picOneFrom->setVisible(index == 0);
  picOneTo->setVisible(index == 0);
}

OperationMode frmMove::Mode() const { return optMode[0]->isChecked() ? OperationMode::Icon : OperationMode::Page; }

}  // namespace vesk
