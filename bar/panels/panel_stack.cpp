#include "bar/panels/panel_stack.h"

#include <QCoreApplication>
#include <QWidget>
#include <string>
#include <system_error>
#include <utility>

#include "bar/panels/panel_captions.h"
#include "bar/panels/resource_probe.h"
#include "common/appearance.h"
#include "platform/controls/color.h"
#include "platform/controls/panel3d.h"
#include "platform/sound/sound.h"
#include "platform/system/clock.h"
#include "platform/system/memory_status.h"
#include "platform/system/message_box.h"

namespace vesk {
namespace {

// The panel skips a caption that has not changed, so nothing repaints.
void WriteCaption(controls::Panel3D* panel, const std::string& caption) {
  panel->setCaption(QString::fromStdString(caption));
}

// "<number> <description>"
QString FailureText(const std::exception& failure) {
  const auto* system = dynamic_cast<const std::system_error*>(&failure);
  const int number = system ? system->code().value() : 0;
  return QString::number(number) + " " + QString::fromLocal8Bit(failure.what());
}

}  // namespace

PanelStack::PanelStack(QWidget* back, SettingsStore& settings, std::string programFolder)
    : back_(back), settings_(settings), programFolder_(std::move(programFolder)) {
  auto makePanel = [back] {
    auto* panel = new controls::Panel3D(back);
    PlaceInTwips(panel, 0, 0, 1320, 375);
    panel->setFont(FormFont());
    return panel;
  };
  // Blank until the first reading: the form's "G: 100%" and "U: 100%"
  // would be made-up figures.
  pnlResource = {makePanel(), makePanel()};
  // The colour of class 0, which ResourceColorState starts with.
  for (auto* panel : pnlResource) panel->setForeColor(controls::ColorFromBgr(kResourceColors[kResourceGreen]));
  pnlMemory = makePanel();
  pnlDate = makePanel();
  pnlTime = makePanel();
  connect(&tmrMain, &QTimer::timeout, this, &PanelStack::tmrMain_Timer);
}

void PanelStack::Place(const PanelLayout& layout) {
  for (int i = 0; i < 2; ++i) PlaceTop(pnlResource[i], layout.resource[i]);
  PlaceTop(pnlMemory, layout.memory);
  PlaceTop(pnlDate, layout.date);
  PlaceTop(pnlTime, layout.time);
}

void PanelStack::ApplyAppearance(const QFont& font, const GeneralSettings& general) {
  for (controls::Panel3D* panel : {pnlResource[0], pnlResource[1], pnlMemory, pnlDate, pnlTime}) {
    panel->setFont(font);
    panel->setFont3D(general.Font3D);
  }
  const QColor text = controls::ColorFromBgr(general.FontColor);
  for (controls::Panel3D* panel : {pnlMemory, pnlTime, pnlDate}) panel->setForeColor(text);
}

void PanelStack::UpdateResourcePanels(const ResourceSettings& resource) {
  const ResourceReading reading = ReadResourcePanels(
      resource.Mode, [this](std::int32_t kind) { return GetFreeSystemResources32(programFolder_, kind); });
  for (int i = 0; i <= reading.lastPanel; ++i) {
    WriteCaption(pnlResource[i], reading.captions[i]);
    const std::int16_t colorClass =
        ResourceColorClassOf(reading.values[i], resource.ResourceYellow, resource.ResourceRed);
    if (colorClass != ResourceColorState[i]) {
      pnlResource[i]->setForeColor(controls::ColorFromBgr(kResourceColors[colorClass]));
      ResourceColorState[i] = colorClass;
    }
  }
}

void PanelStack::tmrMain_Timer() {
  const SettingsRecord& settings = settings_.record();
  try {
    emit ticked();
    if (settings.Resource.Visible == 1) UpdateResourcePanels(settings.Resource);
    if (auto caption = MemoryCaption(settings.Memory, system::ReadMemoryStatus())) WriteCaption(pnlMemory, *caption);
    const system::LocalTime now = system::Now();
    WriteCaption(pnlDate, DateCaption(now, settings.Date.Mode));
    if (auto caption = TimeCaption(now, settings.Time.Mode)) WriteCaption(pnlTime, *caption);
    if (TimeSignalDue(settings.Time, now)) sound::PlaySound(settings.Time.TimeSignalWavFileName, sound::SND_ASYNC);
  } catch (const ProbeUnavailable&) {
    // Switched off first, so the ticks that run while the box is open skip it.
    settings_.HideResourcePanels();
    emit resourcePanelsHidden();
    ShowTickFailure(QCoreApplication::translate("PanelStack", "この環境ではﾘｿｰｽﾊﾟﾈﾙは使用できません。"));
  } catch (const std::exception& failure) {
    ShowTickFailure(FailureText(failure));
  }
}

void PanelStack::ShowTickFailure(const QString& text) {
  // One box at a time, shown once this tick has returned: a box inside the
  // tick would hold the timer, and with it the stacking order, the panels
  // and the chime, for as long as it stands.
  if (tickFailureShown_) return;
  tickFailureShown_ = true;
  QTimer::singleShot(0, this, [this, text] {
    system::ShowMessage(back_->window(), text, "Vesk", system::MessageIcon::None);
    tickFailureShown_ = false;
  });
}

}  // namespace vesk
