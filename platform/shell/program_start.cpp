#include "platform/shell/program_start.h"

#include <QProcess>
#include <QStringList>
#include <filesystem>

namespace vesk::shell::detail {

std::vector<std::string> SplitParameters(const std::string& parameters) {
  std::vector<std::string> words;
  for (const QString& word : QProcess::splitCommand(QString::fromStdString(parameters)))
    words.push_back(word.toStdString());
  return words;
}

Outcome StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) {
  QStringList qtArguments;
  for (const std::string& argument : arguments) qtArguments << QString::fromStdString(argument);
  // Qt starts it through an intermediate process in a new session, so it is
  // reparented away from us at once.
  QProcess process;
  process.setProgram(QString::fromStdString(program));
  process.setArguments(qtArguments);
  if (!folder.empty()) process.setWorkingDirectory(QString::fromStdString(folder));
  qint64 pid = 0;
  if (!process.startDetached(&pid))
    return Outcome::Failure(kBadFormat, program + ": " + process.errorString().toStdString());
  return {kStarted, {}, {pid}, std::filesystem::path(program).filename().string()};
}

}  // namespace vesk::shell::detail
