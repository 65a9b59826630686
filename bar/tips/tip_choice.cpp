/*
 * Matches the pointed button's kind with its own HelpTips switch, where only 1 means on; otherwise
 * the default TipChoice hides the tip and slows polling to 1000 ms.
 */
#include "bar/tips/tip_choice.h"

namespace vesk {

TipChoice ChooseTip(PointedButton pointed, const SettingsRecord& settings, const EntryTable& entries, int currentPage) {
  if (pointed.kind == TipButton::Launcher && settings.Launch.HelpTips == 1)
    return {true, entries[static_cast<std::size_t>(EntryNumber(currentPage, pointed.index))].Title, kLauncherTipColor,
            kTipShownInterval};
  if (pointed.kind == TipButton::Page && settings.Page.HelpTips == 1)
    return {true, settings.Page.Title[static_cast<std::size_t>(pointed.index)], kPageTipColor, kTipShownInterval};
  return {};
}

}  // namespace vesk
