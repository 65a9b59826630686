/*
 * Picks the tip for the button under the pointer: a launcher button gives its entry's title, a
 * page button its page's, each only while its own HelpTips setting is exactly 1.
 */
#include "bar/launcher/tip_choice.h"

#include "bar/launcher/launcher_state.h"
#include "settings/launcher_entries.h"
#include "settings/settings.h"

namespace vesk {

TipChoice ChooseTip(PointedButton pointed) {
  if (pointed.kind == TipButton::Launcher && Settings.Launch.HelpTips == 1)
    return {true, LauncherEntries[EntryNumber(CurrentPage, pointed.index)].Title, kLauncherTipColor,
            kTipShownInterval};
  if (pointed.kind == TipButton::Page && Settings.Page.HelpTips == 1)
    return {true, Settings.Page.Title[pointed.index], kPageTipColor, kTipShownInterval};
  return {};
}

}  // namespace vesk
