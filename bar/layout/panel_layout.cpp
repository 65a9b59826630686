#include "bar/layout/panel_layout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "common/appearance.h"
#include "platform/controls/command3d.h"
#include "platform/system/twips.h"

namespace vesk {
namespace {

// The running position is rounded after every addition, halves to even.
double Advance(double y, double by) { return std::nearbyint(y + by); }

// An item of the stack: shown at y when its flag is exactly 1.
void Stack(PlacedItem& item, std::int16_t flag, double height, double& y) {
  item.visible = flag == 1;
  if (!item.visible) return;
  item.top = y;
  y = Advance(y, height);
}

}  // namespace

PanelLayout ArrangePanels(const SettingsRecord& s, const PanelHeights& h) {
  PanelLayout layout;
  // A hand-edited count outside 3..15 is laid out as the nearest of the two;
  // the stored value keeps its meaning.
  const int pages = std::clamp<int>(s.Page.ButtonNum, kMinPageButtons, kPageCount);
  // Rows of three by the >= test; the first row always stays.
  for (int n = 1; n <= kPageCount; ++n) {
    layout.pageVisible[n] = n <= 3 || pages >= ((n - 1) / 3 + 1) * 3;
    if (layout.pageVisible[n]) layout.lastVisiblePage = n;
  }
  layout.pageHeight = (h.pageButton + 30) * pages / 3.0;

  double y = Advance(h.launcherBottom, layout.pageHeight);
  if (s.Resource.Visible == 1) {
    layout.resource[0] = {true, y};
    y = Advance(y, h.resource);
    if (s.Resource.Mode != 0) {
      layout.resource[1] = {true, y};
      y = Advance(y, h.resource);
    }
  }
  Stack(layout.memory, s.Memory.Visible, h.memory, y);
  Stack(layout.date, s.Date.Visible, h.date, y);
  Stack(layout.time, s.Time.Visible, h.time, y);
  Stack(layout.alarm, s.Alarm.Visible, h.alarm, y);
  Stack(layout.exit, s.Exit.Visible, h.exit, y);
  layout.option = {true, y};
  layout.clientHeight = y + h.option;
  return layout;
}

void PlaceInTwips(QWidget* control, double left, double top, double width, double height) {
  control->setGeometry(system::TwipsToPixelRect(left, top, width, height));
}

controls::Command3D* MakeStackButton(QWidget* back, const char* caption, double left, double width) {
  auto* command = new controls::Command3D(QString::fromUtf8(caption), back);
  PlaceInTwips(command, left, 0, width, 375);
  command->setFont(FormFont());
  command->setFocusPolicy(Qt::NoFocus);
  return command;
}

void PlaceTop(QWidget* control, const PlacedItem& item) {
  if (item.visible) {
    control->move(control->x(), system::TwipsToPixels(item.top));
    control->raise();
  }
  control->setVisible(item.visible);
}

}  // namespace vesk
