// The status panels: resources, memory, date and time, and the main timer
// whose tick updates them and sounds the hourly signal.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>

#include "bar/layout/panel_layout.h"
#include "settings/settings_store.h"

class QFont;
class QWidget;

namespace vesk::controls {
class Panel3D;
}  // namespace vesk::controls

namespace vesk {

class PanelStack : public QObject {
  Q_OBJECT

 public:
  // The panels are made on `back`, blank until their first reading; the
  // resource probe is bound from `programFolder`.
  PanelStack(QWidget* back, SettingsStore& settings, std::string programFolder);

  // The panels at the layout's places, or hidden.
  void Place(const PanelLayout& layout);
  void ApplyAppearance(const QFont& font, const GeneralSettings& general);

  // Every second: the stacking order (ticked), the panels, the time signal.
  void tmrMain_Timer();

  std::array<controls::Panel3D*, 2> pnlResource{};
  controls::Panel3D* pnlMemory;
  controls::Panel3D* pnlDate;
  controls::Panel3D* pnlTime;
  QTimer tmrMain;
  std::array<std::int16_t, 3> ResourceColorState{};  // colour class last written to pnlResource(i)

 signals:
  // The first thing of every tick.
  void ticked();
  // No resource probe: the resource panels are off, the bar must be laid
  // out again.
  void resourcePanelsHidden();

 private:
  void UpdateResourcePanels(const ResourceSettings& resource);
  // The tick's failure box, once the tick has returned.
  void ShowTickFailure(const QString& text);

  QWidget* back_;
  SettingsStore& settings_;
  const std::string programFolder_;
  bool tickFailureShown_ = false;  // one failure box of the tick at a time
};

}  // namespace vesk
