/*
 * Runs a modal Qt dialog for each choice and turns the outcome into an optional, with
 * QtNameFilters writing the file types in the form the file dialog parses.
 */
#include "bar/setup/common_dialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace vesk {

std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) {
  QColorDialog dialog(initial, parent);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QCoreApplication::translate("ColorChooser", "色の設定"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

QStringList QtNameFilters(const std::vector<FileFilter>& filters) {
  QStringList lines;
  // A description "Sound" with *.wav and *.mid becomes "Sound (*.wav *.mid)"; Qt reads the
  // patterns from the parentheses.
  for (const FileFilter& filter : filters)
    lines << filter.description + " (" + filter.patterns.join(' ') + ")";
  return lines;
}

std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& title,
                                        const std::vector<FileFilter>& filters, const QString& current) {
  QFileDialog dialog(parent, title);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(QtNameFilters(filters));
  const QString start = current.trimmed();
  if (!start.isEmpty()) {
    const QFileInfo info(start);
    // A bare name resolves against the working directory. A folder that is gone leaves the
    // dialog's default directory, with the name still preselected.
    if (info.dir().exists()) dialog.setDirectory(info.dir());
    dialog.selectFile(info.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}

}  // namespace vesk
