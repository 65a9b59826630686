// Opens a compiled help file (.qch) in a Qt Help engine. The engine's
// collection (which help files are registered, and the full-text index
// beside it) lives in the user's cache, since the program folder may not be
// writable; the help file itself is only read.
#pragma once

#include <QHelpEngine>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace vesk::help {

// Far above the size of any manual; a larger file is not a help file of ours.
inline constexpr qint64 kMaxHelpFileBytes = 64 << 20;

// ${XDG_CACHE_HOME:-~/.cache}/vesk/help/<base name of helpFile>.qhc
QString CollectionFileFor(const QString& helpFile);

struct OpenedEngine {
  std::unique_ptr<QHelpEngine> engine;  // null when the file cannot be opened
  QString nameSpace;                    // the help file's namespace in the engine
  QString error;                        // why it could not be opened, for the user
};

// An engine with helpFile registered in its collection. A damaged
// collection is made afresh, once.
OpenedEngine OpenHelpEngine(const QString& helpFile);

}  // namespace vesk::help
