#include "platform/controls/common_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace vesk::controls {
namespace {

// The first filter entry's files: those its patterns match and those the
// test takes, each file tested once. The dialog lists every file under that
// entry and this leaves out the others.
class FirstFilter : public QSortFilterProxyModel {
 public:
  FirstFilter(const QStringList& patterns, std::function<bool(const QString&)> also, QObject* parent)
      : QSortFilterProxyModel(parent), also_(std::move(also)) {
    for (const QString& pattern : patterns)
      patterns_ << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                      QRegularExpression::CaseInsensitiveOption);
  }
  void SetChosen(bool chosen) {
    chosen_ = chosen;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!chosen_ || !files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    if (files->isDir(index)) return true;
    const QString name = files->fileName(index);
    for (const QRegularExpression& pattern : patterns_)
      if (pattern.match(name).hasMatch()) return true;
    const QString path = files->filePath(index);
    auto known = tested_.find(path);
    if (known == tested_.end()) known = tested_.insert(path, also_(path));
    return *known;
  }

 private:
  std::function<bool(const QString&)> also_;
  QList<QRegularExpression> patterns_;
  bool chosen_ = true;
  mutable QHash<QString, bool> tested_;
};

// The patterns of the filter's entries, "*.*" standing for every name.
QList<QStringList> FilterPatterns(const QString& filter) {
  QList<QStringList> entries;
  const QStringList parts = filter.split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == "*.*") pattern = "*";
    }
    entries << patterns;
  }
  return entries;
}

// Sizes and types shown whole ("72 KiB", not "72....KiB").
void FitColumnsToContent(QFileDialog& dialog) {
  if (auto* details = dialog.findChild<QTreeView*>("treeView"))
    for (int column = 1; column < details->header()->count(); ++column)
      details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

// The toolkit's own dialog everywhere: a desktop's native one would not
// keep the meaning of the patterns, and it could not be driven in tests.
void Prepare(QFileDialog& dialog, const CommonDialog& chooser) {
  dialog.setWindowTitle(chooser.DialogTitle);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (!chooser.InitDir.isEmpty()) dialog.setDirectory(chooser.InitDir);
}

bool Run(QFileDialog& dialog, QString& fileName) {
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName = chosen.front();
  return true;
}

}  // namespace

QStringList NameFilters(const QString& filter) {
  QStringList filters;
  const QStringList parts = filter.split('|');
  const QList<QStringList> patterns = FilterPatterns(filter);
  for (qsizetype i = 0; i < patterns.size(); ++i)
    filters << QStringLiteral("%1 (%2)").arg(parts[2 * i], patterns[i].join(' '));
  return filters;
}

bool CommonDialog::ShowOpen(QWidget* parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, *this);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!Filter.isEmpty()) {
    QStringList filters = NameFilters(Filter);
    const QList<QStringList> patterns = FilterPatterns(Filter);
    if (FirstFilterAlsoShows && !patterns.isEmpty()) {
      // The dialog lists every file under the first entry; the proxy keeps
      // what the entry stands for.
      filters.front() = QStringLiteral("%1 (*)").arg(Filter.section('|', 0, 0));
      auto* firstFilter = new FirstFilter(patterns.front(), FirstFilterAlsoShows, &dialog);
      dialog.setProxyModel(firstFilter);
      // The entries' list tells every change, the program's own too.
      if (auto* entries = dialog.findChild<QComboBox*>("fileTypeCombo"))
        QObject::connect(entries, &QComboBox::currentIndexChanged, firstFilter,
                         [firstFilter](int index) { firstFilter->SetChosen(index == 0); });
    }
    dialog.setNameFilters(filters);
  }
  FitColumnsToContent(dialog);
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  return Run(dialog, FileName);
}

bool CommonDialog::ShowFolder(QWidget* parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, *this);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return Run(dialog, FileName);
}

}  // namespace vesk::controls
