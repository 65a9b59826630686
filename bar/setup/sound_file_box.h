// The wave file rows of tabs "時刻" and "ｱﾗｰﾑ": a box with the file's path,
// "参照(&F)" to choose the file and "ﾃｽﾄ(&T)" to hear it.
#pragma once

class QLineEdit;
class QWidget;

namespace vesk {

// Opens the chooser at the box's file; the chosen file's full path goes
// into the box. Cancelling, or a chooser that fails, leaves the box as it is.
void BrowseForSoundFile(QWidget* parent, QLineEdit* box);

}  // namespace vesk
