// The main timer's tick: stacking order, status panels, time signal.
#include <QTimer>
#include <QWindow>
#include <string>
#include <system_error>

#include "bar/launcher/tooltips.h"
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
void KeepStackingOrder(frmVesk& bar, const SettingsRecord& settings) {
  const bool tipsTicked = bar.TipsTimerTicked != 0;
  bar.TipsTimerTicked = 0;
  // Hidden by Qt, or unmapped by another program behind Qt's back (then the
  // window is no longer exposed while Qt still has it shown).
  QWindow* window = bar.windowHandle();
  const bool unmapped = window && bar.isVisible() && !window->isExposed();
  if (bar.isHidden() || unmapped) {
    bar.setAttribute(Qt::WA_ShowWithoutActivating);
    if (unmapped) bar.hide();
    bar.show();
    window = bar.windowHandle();
  }
  if (!window) return;
  const bool topmost = WantsTopmost(settings.General.DisplayTop, tipsTicked, TipWindowShown());
  if (window->flags().testFlag(Qt::WindowStaysOnTopHint) != topmost)
    window->setFlag(Qt::WindowStaysOnTopHint, topmost);
}

void UpdateResourcePanels(frmVesk& bar, const ResourceSettings& resource) {
  const ResourceReading reading = ReadResourcePanels(resource.Mode, GetFreeSystemResources32);
  for (int i = 0; i <= reading.lastPanel; ++i) {
    WriteCaption(bar.pnlResource[i], reading.captions[i]);
    const std::int16_t colorClass =
        ResourceColorClassOf(reading.values[i], resource.ResourceYellow, resource.ResourceRed);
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
  const SettingsRecord& settings = settings_.record();
  try {
    KeepStackingOrder(*this, settings);
    if (settings.Resource.Visible == 1) UpdateResourcePanels(*this, settings.Resource);
    if (auto caption = MemoryCaption(settings.Memory, platform::ReadMemoryStatus())) WriteCaption(pnlMemory, *caption);
    const platform::LocalTime now = platform::Now();
    WriteCaption(pnlDate, DateCaption(now, settings.Date.Mode));
    if (auto caption = TimeCaption(now, settings.Time.Mode)) WriteCaption(pnlTime, *caption);
    if (TimeSignalDue(settings.Time, now)) platform::PlaySound(settings.Time.TimeSignalWavFileName, platform::SND_ASYNC);
  } catch (const ProbeUnavailable&) {
    // Switched off first, so the ticks that run while the box is open skip it.
    settings_.HideResourcePanels();
    PanelArrange();
    ShowTickFailure(QString::fromUtf8("この環境ではﾘｿｰｽﾊﾟﾈﾙは使用できません。"));
  } catch (const std::exception& failure) {
    ShowTickFailure(FailureText(failure));
  }
}

void frmVesk::ShowTickFailure(const QString& text) {
  // One box at a time, shown once this tick has returned: a box inside the
  // tick would hold the timer, and with it the stacking order, the panels
  // and the chime, for as long as it stands.
  if (tickFailureShown_) return;
  tickFailureShown_ = true;
  QTimer::singleShot(0, this, [this, text] {
    platform::ShowMessage(this, text, "Vesk", platform::MessageIcon::None);
    tickFailureShown_ = false;
  });
}

}  // namespace vesk
