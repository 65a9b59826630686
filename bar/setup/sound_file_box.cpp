/*
 * Lets the user pick a wave file for a path box, whose text changes only when the chooser returns
 * a file.
 */
#include "bar/setup/sound_file_box.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "bar/setup/common_dialogs.h"

namespace vesk {

void BrowseForSoundFile(QWidget* parent, QLineEdit* box) {
  const std::vector<FileFilter> filters = {{QCoreApplication::translate("SoundFileBox", "ｻｳﾝﾄﾞﾌｧｲﾙ(*.wav)"), {"*.WAV"}}};
  if (auto file = ChooseFileToOpen(parent, QCoreApplication::translate("SoundFileBox", "ﾌｧｲﾙを開く"), filters, box->text()))
    box->setText(*file);
}

}  // namespace vesk
