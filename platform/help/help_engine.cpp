#include "platform/help/help_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>

#include "platform/glib/user_folders.h"

namespace vesk::help {
namespace {

// Empty when the file can be handed to the engine, else the reason.
QString CheckHelpFile(const QFileInfo& file) {
  if (!file.exists()) return QCoreApplication::translate("VeskHelp", "ﾌｧｲﾙがありません。");
  if (!file.isFile() || !file.isReadable()) return QCoreApplication::translate("VeskHelp", "ﾌｧｲﾙを読み込めません。");
  if (file.size() > kMaxHelpFileBytes) return QCoreApplication::translate("VeskHelp", "ﾍﾙﾌﾟﾌｧｲﾙではありません。");
  return {};
}

// Makes the collection list the help file under its namespace, replacing a
// registration of the same namespace from another place (an older copy).
bool Register(QHelpEngineCore& engine, const QString& nameSpace, const QString& helpFile) {
  const QString registered = engine.documentationFileName(nameSpace);
  if (!registered.isEmpty() && QFileInfo(registered) == QFileInfo(helpFile)) return true;
  if (!registered.isEmpty()) engine.unregisterDocumentation(nameSpace);
  return engine.registerDocumentation(helpFile);
}

// The collection and the engine's folder beside it ("." + base name), which
// holds the full-text index.
void RemoveCollection(const QString& collectionFile) {
  const QFileInfo info(collectionFile);
  QFile::remove(collectionFile);
  QDir(info.absolutePath() + "/." + info.completeBaseName()).removeRecursively();
}

}  // namespace

QString CollectionFileFor(const QString& helpFile) {
  const QString cache = QString::fromStdString(glib::UserCacheFolder());
  return cache + "/vesk/help/" + QFileInfo(helpFile).completeBaseName() + ".qhc";
}

OpenedEngine OpenHelpEngine(const QString& helpFile) {
  OpenedEngine opened;
  const QFileInfo file(helpFile);
  opened.error = CheckHelpFile(file);
  if (!opened.error.isEmpty()) return opened;
  opened.nameSpace = QHelpEngineCore::namespaceName(file.absoluteFilePath());
  if (opened.nameSpace.isEmpty()) {
    opened.error = QCoreApplication::translate("VeskHelp", "ﾍﾙﾌﾟﾌｧｲﾙではありません。");
    return opened;
  }

  const QString collection = CollectionFileFor(helpFile);
  // Private, as the key tree's folder is.
  const QString folder = QFileInfo(collection).absolutePath();
  for (const QString& own : {QFileInfo(folder).absolutePath(), folder}) glib::MakePrivateFolder(own.toStdString());
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto engine = std::make_unique<QHelpEngine>(collection);
    engine->setReadOnly(false);  // it registers the file
    if (engine->setupData() && Register(*engine, opened.nameSpace, file.absoluteFilePath())) {
      opened.engine = std::move(engine);
      return opened;
    }
    qWarning("help: %s: %s", qPrintable(collection), qPrintable(engine->error()));
    engine.reset();
    RemoveCollection(collection);
  }
  opened.error = QCoreApplication::translate("VeskHelp", "ﾍﾙﾌﾟの索引を作成できません。");
  return opened;
}

}  // namespace vesk::help
