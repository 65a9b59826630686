#include "bar/setup/sound_file_box.h"

#include <QLineEdit>

#include "bar/setup/common_dialogs.h"

namespace vesk {

void BrowseForSoundFile(QWidget* parent, QLineEdit* box) {
  const std::vector<FileFilter> filters = {{QString::fromUtf8("ｻｳﾝﾄﾞﾌｧｲﾙ(*.wav)"), {"*.WAV"}}};
  if (auto file = ChooseFileToOpen(parent, QString::fromUtf8("ﾌｧｲﾙを開く"), filters, box->text()))
    box->setText(*file);
}

}  // namespace vesk
