// The main timer's tick: stacking order, status panels, time signal.
#include <QWindow>
#include <string>
#include <system_error>

#include "bar/launcher/launcher_state.h"
#include "bar/main/frm_vesk.h"
#include "bar/panels/panel_captions.h"
#include "bar/panels/resource_probe.h"
#include "platform/controls/color.h"
#include "platform/controls/panel3d.h"
#include "platform/sound/sound.h"
#include "platform/system/clock.h"
#include "platform/system/memory_status.h"
#include "platform/system/message_box.h"
#include "settings/settings.h"

namespace vesk {
namespace {

// The panel skips a caption that has not changed, so nothing repaints.
void WriteCaption(controls::Panel3D* panel, const std::string& caption) {
  panel->setCaption(QString::fromStdString(caption));
}

// The flag goes to the shown window itself, and only when it changes:
// setting the widget's flags would hide and re-create the window.
void KeepStackingOrder(frmVesk& bar) {
  const bool tipsTicked = TipsTimerTicked != 0;
  TipsTimerTicked = 0;
  if (bar.isHidden()) {
    bar.setAttribute(Qt::WA_ShowWithoutActivating);
    bar.show();
  }
  QWindow* window = bar.windowHandle();
  if (!window) return;
  const bool topmost = WantsTopmost(Settings.General.DisplayTop, tipsTicked, TipWindowShown);
  if (window->flags().testFlag(Qt::WindowStaysOnTopHint) != topmost)
    window->setFlag(Qt::WindowStaysOnTopHint, topmost);
}

void UpdateResourcePanels(frmVesk& bar) {
  const ResourceReading reading = ReadResourcePanels(Settings.Resource.Mode, GetFreeSystemResources32);
  for (int i = 0; i <= reading.lastPanel; ++i) {
    WriteCaption(bar.pnlResource[i], reading.captions[i]);
    const std::int16_t colorClass =
        ResourceColorClassOf(reading.values[i], Settings.Resource.ResourceYellow, Settings.Resource.ResourceRed);
    if (colorClass != bar.ResourceColorState[i]) {
      bar.pnlResource[i]->setForeColor(controls::ColorFromBgr(kResourceColors[colorClass]));
      bar.ResourceColorState[i] = colorClass;
    }
  }
}

// "<number> <description>"
QString FailureText(const std::exception& failure) {
  const auto* system = dynamic_cast<const std::system_error*>(&failure);
  const int number = system ? system->code().value() : 0;
  return QString::number(number) + " " + QString::fromLocal8Bit(failure.what());
}

}  // namespace

void frmVesk::tmrMain_Timer() {
  try {
    KeepStackingOrder(*this);
    if (Settings.Resource.Visible == 1) UpdateResourcePanels(*this);
    if (auto caption = MemoryCaption(Settings.Memory, platform::ReadMemoryStatus())) WriteCaption(pnlMemory, *caption);
    const platform::LocalTime now = platform::Now();
    WriteCaption(pnlDate, DateCaption(now, Settings.Date.Mode));
    if (auto caption = TimeCaption(now, Settings.Time.Mode)) WriteCaption(pnlTime, *caption);
    if (TimeSignalDue(Settings.Time, now)) platform::PlaySound(Settings.Time.TimeSignalWavFileName, platform::SND_ASYNC);
  } catch (const ProbeUnavailable&) {
    // Switched off first, so the ticks that run while the box is open skip it.
    Settings.Resource.Visible = 0;
    platform::ShowMessage(this, QString::fromUtf8("この環境ではﾘｿｰｽﾊﾟﾈﾙは使用できません。"), "Vesk",
                          platform::MessageIcon::None);
    PanelArrange();
  } catch (const std::exception& failure) {
    // The ticks go on while the box is open; they add no second box.
    if (tickFailureShown_) return;
    tickFailureShown_ = true;
    platform::ShowMessage(this, FailureText(failure), "Vesk", platform::MessageIcon::None);
    tickFailureShown_ = false;
  }
}

}  // namespace vesk
