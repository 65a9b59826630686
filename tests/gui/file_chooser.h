// Answering the toolkit's file chooser from a test as a user does.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <string>

namespace testsupport {

// Types `name`, a full path or a name in the chooser's folder, into its name
// box, as a user may, and confirms. selectFile would leave a name box that
// has the focus as it is; a name typed while the box lacks the focus is
// chosen together with what the list had selected, so the list's selection
// is cleared first. The chooser reads its folder in the background and may
// select the name it opened with again meanwhile, so the name is typed until
// it is all the chooser would return.
inline void AcceptFile(QFileDialog& chooser, const std::string& name) {
  auto* box = chooser.findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(box, nullptr);
  const QString typed = QString::fromStdString(name);
  const QString path = chooser.directory().absoluteFilePath(typed);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        if (chooser.selectedFiles() == QStringList{path}) return true;
        if (auto* view = chooser.findChild<QListView*>("listView")) view->clearSelection();
        box->setText(typed);
        return false;
      },
      3000));
  QMetaObject::invokeMethod(&chooser, "accept");
  EXPECT_FALSE(chooser.isVisible()) << name;
}

}  // namespace testsupport
