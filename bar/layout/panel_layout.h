// Where the bar's items go: which page buttons and optional items are shown,
// their tops and the client height, all in twips, from the settings alone;
// and how a control takes its place.
#pragma once

#include <array>

#include "settings/settings.h"

class QWidget;
namespace vesk::controls {
class Command3D;
}  // namespace vesk::controls

namespace vesk {

// The fewest page buttons the selector shows: its first row.
inline constexpr int kMinPageButtons = setting::Page::ButtonNum.details.limits->lowest;

// The sizes in the form that the stacking reads from the controls.
struct PanelHeights {
  double launcherBottom = 3265;  // top + height of rbnIcon(4)
  double pageButton = 210;       // rbnPage(1)
  double resource = 375;
  double memory = 375;
  double date = 375;
  double time = 375;
  double alarm = 375;
  double exit = 375;
  double option = 375;
};

struct PlacedItem {
  bool visible = false;
  double top = 0;
};

struct PanelLayout {
  std::array<bool, kPageCount + 1> pageVisible{};  // [1..15]
  int lastVisiblePage = kMinPageButtons;
  double pageHeight = 0;
  std::array<PlacedItem, 2> resource;
  PlacedItem memory, date, time, alarm, exit, option;
  double clientHeight = 0;  // the bottom of the options button
};

PanelLayout ArrangePanels(const SettingsRecord& settings, const PanelHeights& heights = {});

// A control at its place and size in the form, in twips.
void PlaceInTwips(QWidget* control, double left, double top, double width, double height);
// A button of the stack, at its left and width in the form, in the forms' font;
// it takes no focus, as the bar's keys are the window's.
controls::Command3D* MakeStackButton(QWidget* back, const char* caption, double left, double width);
// Moves a stacked item to its top, keeping its left and size in the form, or
// hides it.
void PlaceTop(QWidget* control, const PlacedItem& item);

}  // namespace vesk
