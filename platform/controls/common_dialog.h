// The file chooser of the dialogs. Like the chooser it stands in for, it
// keeps what it was last given and what was last chosen: each use sets the
// properties it needs and leaves the others as they were.
//
// Filter is a list of description|patterns pairs separated by "|", the
// patterns of one pair by ";":
//   "Programs(*.exe)|*.EXE;*.COM|All files(*.*)|*.*"
// Patterns match without regard to case, and "*.*" matches every file, also
// one whose name has no dot.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vesk::controls {

struct CommonDialog {
  QString DialogTitle;
  QString Filter;
  QString InitDir;
  // The name the chooser opens with; after a choice, the full path chosen.
  // A cancel keeps it.
  QString FileName;
  // While the first filter entry is chosen, the chooser lists, besides the
  // files its patterns match, every file for which this is true (programs of
  // this system, which have no extension); empty for none.
  std::function<bool(const QString& path)> FirstFilterAlsoShows;

  // Chooses an existing file; false when the user cancels.
  bool ShowOpen(QWidget* parent);
  // Chooses an existing folder, starting in InitDir; false on cancel.
  bool ShowFolder(QWidget* parent);
};

// The filter as the toolkit's name filters, "description (pattern ...)".
QStringList NameFilters(const QString& filter);

}  // namespace vesk::controls
