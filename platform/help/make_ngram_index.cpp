// Builds a manual's index of character pairs (ngram_index.h) at build time:
//   vesk_make_ngram_index PROJECT.qhp OUTPUT
// indexes the HTML pages the help project lists, in its order, from the
// project's folder.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <cstdio>

#include "platform/help/ngram_index.h"

namespace {

// Walks the whole project and takes the trimmed text of each file element, whatever element
// encloses it. Names that do not end in .html, compared case-sensitively, are passed over, so
// style sheets and pictures stay out of the index.
QStringList ListedPages(QFile& project) {
  QStringList pages;
  QXmlStreamReader xml(&project);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("file")) continue;
    const QString file = xml.readElementText().trimmed();
    if (file.endsWith(".html")) pages << file;
  }
  if (xml.hasError()) std::fprintf(stderr, "%s: %s\n", qPrintable(project.fileName()), qPrintable(xml.errorString()));
  // After an XML error the names gathered so far are dropped, so main stops at the empty list
  // instead of indexing part of the manual.
  return xml.hasError() ? QStringList() : pages;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() != 3) {
    std::fprintf(stderr, "usage: %s PROJECT.qhp OUTPUT\n", argv[0]);
    return 2;
  }
  QFile project(arguments[1]);
  if (!project.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[1]), qPrintable(project.errorString()));
    return 1;
  }
  const QStringList listed = ListedPages(project);
  if (listed.isEmpty()) {
    std::fprintf(stderr, "%s: lists no pages\n", qPrintable(arguments[1]));
    return 1;
  }
  QList<vesk::help::PageToIndex> pages;
  // Listed paths are resolved against the project's own folder, not the working directory the tool
  // is run from.
  const QString folder = QFileInfo(arguments[1]).absolutePath();
  for (const QString& path : listed) {
    QFile page(folder + '/' + path);
    if (!page.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(page.fileName()), qPrintable(page.errorString()));
      return 1;
    }
    pages.append({path, QString::fromUtf8(page.readAll())});
  }
  // QSaveFile replaces the target only in commit(), so a failed open or write leaves an earlier
  // index as it was.
  QSaveFile output(arguments[2]);
  if (!output.open(QIODevice::WriteOnly) || output.write(vesk::help::BuildNgramIndex(pages)) < 0 || !output.commit()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[2]), qPrintable(output.errorString()));
    return 1;
  }
  return 0;
}
