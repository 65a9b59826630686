/*
 * Has a settings page make its controls once its place in the tab control is known, and turns form
 * positions in twips into pixel rectangles on that page.
 */
#include "bar/setup/setup_tab.h"

#include "platform/system/twips.h"

namespace vesk {

SetupTab::SetupTab(const QString& caption) : caption_(caption) {}

void SetupTab::build(const QPoint& origin) {
  // Must come before makeControls, whose TabRect calls subtract it.
  origin_ = origin;
  makeControls();
}

QRect SetupTab::TabRect(double left, double top, double width, double height) const {
  return system::TwipsToPixelRect(left, top, width, height).translated(-origin_);
}

void SetupTab::PlaceOnTab(QWidget* control, double left, double top, double width, double height) const {
  control->setGeometry(TabRect(left, top, width, height));
}

}  // namespace vesk
