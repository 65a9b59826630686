/*
 * Builds one message from the program's name, the lock's path and the system's text for its error
 * number.
 */
#include "common/lock_failure.h"

#include <QCoreApplication>
#include <QString>
#include <cstring>

#include "platform/system/message_box.h"

namespace vesk {

void ShowLockFailure(const system::SingleInstanceLock& lock, const char* programName) {
  // An empty path is replaced by a note, so the message never shows a blank place.
  const QString where = lock.path().empty() ? QCoreApplication::translate("LockFailure", "(ﾗﾝﾀｲﾑﾌｫﾙﾀﾞがありません)")
                                            : QString::fromStdString(lock.path());
  // The three-argument arg() fills all the markers in one pass, so a "%2" within the path stays as
  // it is.
  system::ShowMessage(nullptr,
                        QCoreApplication::translate("LockFailure", "ﾛｯｸﾌｧｲﾙを作成できないため、%1を起動できません。\n%2: %3")
                            .arg(QString::fromUtf8(programName), where, QString::fromLocal8Bit(std::strerror(lock.error()))),
                        programName, system::MessageIcon::Error);
}

}  // namespace vesk
