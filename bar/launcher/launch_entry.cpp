// Starting a launcher entry (a left click on its button).
#include <QString>
#include <exception>

#include "bar/launcher/command_line.h"
#include "bar/launcher/tooltips.h"
#include "bar/main/frm_vesk.h"
#include "platform/shell/shell.h"
#include "platform/system/message_box.h"
#include "settings/launcher_entries.h"
#include "settings/value_io.h"

namespace vesk {

void frmVesk::LaunchEntry(int entry) {
  auto tell = [this](const QString& text) { platform::ShowMessage(this, text, "Vesk", platform::MessageIcon::None); };
  if (entry < 0 || entry > kEntryCount) {
    tell(QString::fromUtf8("インデックスが有効範囲にありません。"));
    return;
  }
  // Reading, splitting and starting all lie inside the try, so an exception ends as a message and
  // does not leave the click's handler.
  try {
    const LauncherEntry& e = entries_.entry(entry);
    const std::string cmd = TrimBlanks(e.Command);
    // An entry without a command, or with only blanks, does nothing and says nothing; the tip
    // stays up too, as it is hidden only below.
    if (cmd.empty()) return;
    HideToolTip();
    const std::string folder = TrimBlanks(e.Path);
    const CommandLine line = SplitCommandLine(cmd, folder);
    // The result is a number, not a flag: values below kFirstSuccess mean that nothing was
    // started.
    if (shell::ShellOpen(this, "Open", line.file, line.parameters, folder, shell::kShowNormal) <
        shell::kFirstSuccess)
      tell(QString::fromUtf8("プログラムが起動できません。"));
  } catch (const std::exception& failure) {
    tell(QString::fromLocal8Bit(failure.what()));
  }
}

}  // namespace vesk
