/*
 * Passes one fixed, translated text to ShowErrorMessage; callers keep any failure code to
 * themselves.
 */
#include "common/registry_failure.h"

#include <QCoreApplication>
#include <QString>

#include "platform/system/window_utils.h"

namespace vesk {

void ShowRegistryFailure() { system::ShowErrorMessage(QCoreApplication::translate("RegistryFailure", "ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。")); }

}  // namespace vesk
