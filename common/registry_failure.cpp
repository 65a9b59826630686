#include "common/registry_failure.h"

#include <QString>

#include "platform/system/window_utils.h"

namespace vesk {

void ShowRegistryFailure() { system::ShowErrorMessage(QString::fromUtf8("ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。")); }

}  // namespace vesk
