// The colour and file choosers the settings dialog's tabs open. Qt's own
// dialogs, so that they behave the same on every desktop; each returns
// nothing when the user cancels.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace vesk {

std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial);

// One line of a file chooser's type list: the description the user reads
// and the patterns it stands for.
struct FileFilter {
  QString description;
  QStringList patterns;
};

// The full path of an existing file, starting at `current` (a path, a bare
// name or nothing).
std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& title,
                                        const std::vector<FileFilter>& filters, const QString& current);

// The filter lines as Qt's file dialog takes them: the description shown as
// it is, the patterns after it for the dialog to read.
QStringList QtNameFilters(const std::vector<FileFilter>& filters);

}  // namespace vesk
