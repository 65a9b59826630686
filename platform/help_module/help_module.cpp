#include "platform/help_module/help_module.h"

#include <QCoreApplication>
#include <QLibrary>

#include "platform/system/message_box.h"

namespace vesk::help_module {
namespace {

void AppendText(void* context, const char* text) { *static_cast<QString*>(context) += QString::fromUtf8(text); }

// The same words as the engine's own message for a manual it cannot open.
QString CannotOpen(const QString& helpFile, const QString& why) {
  return QCoreApplication::translate("VeskHelp", "ﾍﾙﾌﾟﾌｧｲﾙ %1 を開けません。\n%2").arg(helpFile, why);
}

}  // namespace

HelpModule::HelpModule(std::string folder) : folder_(std::move(folder)) {}

HelpModule::HelpModule(const VeskHelpEntries& linked) : entries_(&linked) {}

const VeskHelpEntries* HelpModule::Entries(QString& error) {
  if (entries_) return entries_;
  // A full path in the program's own folder: Qt looks there alone, never on
  // a search path. Kept loaded for the life of the process, as its windows are.
  QLibrary library(QString::fromStdString(folder_ + "/" + kModuleFile));
  if (!library.load()) {
    error = library.errorString();
    return nullptr;
  }
  const auto entriesOf = reinterpret_cast<VeskHelpEntriesFunction>(library.resolve(VESK_HELP_ENTRIES_SYMBOL));
  const VeskHelpEntries* entries = entriesOf ? entriesOf() : nullptr;
  if (!entries || entries->version != VESK_HELP_ENTRIES_VERSION) {
    error = library.fileName() + ": not the help engine of this version";
    return nullptr;
  }
  entries_ = entries;
  return entries_;
}

bool HelpModule::ShowKeywordIndex(const QString& helpFile, const QString& keyword, const QString& language) {
  QString message;
  const VeskHelpEntries* entries = Entries(message);
  if (entries) {
    if (entries->show_keyword_index(helpFile.toUtf8().constData(), keyword.toUtf8().constData(),
                                    language.toUtf8().constData(), AppendText, &message))
      return true;
  } else {
    message = CannotOpen(helpFile, message);
  }
  system::ShowMessage(nullptr, message, QCoreApplication::applicationName(), system::MessageIcon::None);
  return false;
}

void HelpModule::Quit(const QString& helpFile) {
  if (entries_) entries_->quit(helpFile.toUtf8().constData());
}

}  // namespace vesk::help_module
