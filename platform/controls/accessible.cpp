/*
 * Describes the panel and the ribbon button to screen readers through Qt's accessibility
 * framework. Factory receives a class name and an object and makes the matching interface, or
 * gives null for other classes. The interfaces keep no copy of the widget's state: they read it
 * afresh on each query and pass a press on to the button.
 */
#include "platform/controls/accessible.h"

#include <QAccessibleWidget>

#include "platform/controls/panel3d.h"
#include "platform/controls/ribbon_button.h"

namespace vesk::controls {
namespace {

class PanelAccessible : public QAccessibleWidget {
 public:
  explicit PanelAccessible(Panel3D* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      // A name set explicitly on the widget wins over the caption.
      return name.isEmpty() ? static_cast<Panel3D*>(widget())->caption() : name;
    }
    return QAccessibleWidget::text(kind);
  }
};

class RibbonAccessible : public QAccessibleWidget {
 public:
  explicit RibbonAccessible(RibbonButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const auto* button = static_cast<RibbonButton*>(widget());
    state.checkable = true;
    state.checked = button->value();
    // Pressed also covers a button held down whose value is not yet set.
    state.pressed = button->value() || button->isDown();
    return state;
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    // A press on a disabled button goes to the base class instead of clicking.
    if (action == pressAction() && widget()->isEnabled())
      static_cast<RibbonButton*>(widget())->click();
    else
      QAccessibleWidget::doAction(action);
  }
};

// Qt's accessibility cache owns the interfaces made here.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(Panel3D::staticMetaObject.className()))
    return new PanelAccessible(static_cast<Panel3D*>(object));
  if (className == QLatin1String(RibbonButton::staticMetaObject.className()))
    return new RibbonAccessible(static_cast<RibbonButton*>(object));
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  // The static's initialiser runs only on the first call; the comma supplies a value because
  // installFactory returns none.
  static const bool installed = (QAccessible::installFactory(&Factory), true);
  (void)installed;
}

}  // namespace vesk::controls
