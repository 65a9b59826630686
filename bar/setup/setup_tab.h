// A page of the settings dialog: it makes its controls, shows the settings
// in them, and puts what they hold into the savers' input. Each tab is a
// class of its own (tab_general.h … tab_exit.h) that owns its controls, its
// event handlers and what it holds for the savers apart from its controls.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "settings/settings.h"
#include "settings/settings_input.h"

namespace vesk {

class SetupTab : public QWidget {
 public:
  // `caption` is the tab's caption.
  explicit SetupTab(const QString& caption);

  QString caption() const { return caption_; }

  // Makes the page's controls at their places in the form. `origin` is where the
  // pages lie in the tab control, known once every tab is in its strip.
  void build(const QPoint& origin);

  // Shows the settings: a value that a control refuses leaves that control
  // as it was laid out.
  virtual void load(const SettingsRecord& record) = 0;
  // Puts what the controls and the page hold into `input`.
  virtual void save(SettingsInput& input) const = 0;
  // After a store: shows what the savers made of the input.
  virtual void showSaved(const SettingsInput& /*input*/) {}
  // The dialog was closed.
  virtual void dialogFinished() {}

 protected:
  virtual void makeControls() = 0;

  // Where a control of the page goes, from its position in the form: twips from
  // the tab control's corner, tab strip included.
  QRect TabRect(double left, double top, double width, double height) const;
  void PlaceOnTab(QWidget* control, double left, double top, double width, double height) const;

 private:
  QString caption_;
  QPoint origin_;
};

}  // namespace vesk
