// Every caption fits its control, in both languages: the windows keep the
// fixed places of their controls, so a longer English caption is cut off
// instead of moving anything. Each window of both programs is opened for
// real, and every caption it shows is measured in its control's font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bar/alarm/frm_alarm.h"
#include "bar/dialogs/frm_about.h"
#include "bar/dialogs/frm_log.h"
#include "bar/dialogs/frm_win_exit.h"
#include "bar/launcher/frm_app_set.h"
#include "bar/setup/font_chooser.h"
#include "bar/setup/frm_setup.h"
#include "bar/setup/tab_controls.h"
#include "common/frm_loading.h"
#include "move/frm_move.h"
#include "platform/language/translations.h"
#include "platform/system/message_box.h"
#include "settings/registry_tree.h"
#include "tests/gui/fresh_start.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::language::Language;

struct TooWide {
  std::string where;  // window › control
  std::string caption;
  int needed;
  int room;
};

void PrintTo(const TooWide& t, std::ostream* out) {
  *out << t.where << " \"" << t.caption << "\" needs " << t.needed << " px, has " << t.room;
}

std::string Where(const QWidget* window, const QWidget* control) {
  const QString name = control->objectName().isEmpty() ? QString::fromUtf8(control->metaObject()->className())
                                                       : control->objectName();
  return (window->windowTitle() + " › " + name).toStdString();
}

// The room a caption has beside a check box's or option's indicator, or
// inside a push button's bevel and margins, as the style lays them out.
QRect ButtonTextRoom(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
  return button->style()->subElementRect(contents, &option, button);
}

// A caption fits when it fits on one line, or, where the control has room
// for more lines (a label that wraps, an option drawn wrapped), when its
// wrapped lines fit in height and no word is wider than the room.
std::optional<int> NeededWidth(const QFontMetrics& metrics, const QString& text, const QRect& room, bool wraps) {
  const int oneLine = metrics.size(Qt::TextShowMnemonic, text).width();
  if (oneLine <= room.width() || !wraps) return oneLine > room.width() ? std::optional(oneLine) : std::nullopt;
  const QRect wrapped = metrics.boundingRect(room, Qt::TextWordWrap | Qt::TextShowMnemonic, text);
  if (wrapped.height() <= room.height() && wrapped.width() <= room.width()) return std::nullopt;
  return wrapped.height() > room.height() ? oneLine : wrapped.width();
}

// Every shown caption of `window` that is wider than its control, and every
// control with a caption that reaches out of its parent.
std::vector<TooWide> CaptionsTooWide(QWidget* window) {
  std::vector<TooWide> found;
  auto check = [&](const QWidget* control, const QString& text, const QRect& room, bool wraps) {
    if (text.trimmed().isEmpty()) return;
    if (auto needed = NeededWidth(control->fontMetrics(), text, room, wraps))
      found.push_back({Where(window, control), text.toStdString(), *needed, room.width()});
    const QWidget* parent = control->parentWidget();
    if (parent && !control->isWindow() && !parent->rect().contains(control->geometry()))
      found.push_back({Where(window, control) + " (beyond its parent)", text.toStdString(), control->geometry().right(),
                       parent->width()});
  };
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* widget : widgets) {
    if (!widget->isVisibleTo(window) && widget != window) continue;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (!label->pixmap().isNull()) continue;
      const int margin = label->margin();
      const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
      check(label, label->text(), room, label->wordWrap());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      const QRect room = ButtonTextRoom(button);
      // The settings dialog's style draws an option wrapped where its place
      // has room for a second line.
      const bool wraps = qobject_cast<QRadioButton*>(button) && button->style() == vesk::SetupDialogStyle() &&
                         room.height() >= 2 * button->fontMetrics().height();
      check(button, button->text(), room, wraps);
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
      // The caption stands a little in from the left edge, with as much
      // room again at its end (tab_controls.cpp draws it so).
      check(frame, frame->title(), frame->rect().adjusted(8, 0, -8, 0), false);
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        // Every tab in one row, none behind scroll arrows.
        const int row = tabs->parentWidget() ? std::min(tabs->width(), tabs->parentWidget()->width()) : tabs->width();
        if (tab.right() >= row)
          found.push_back({Where(window, tabs) + " (tab beyond the row)", tabs->tabText(i).toStdString(), tab.right(), row});
        else
          check(tabs, tabs->tabText(i), tab, false);  // the tab's few pixels of padding are its own
      }
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
      menu->ensurePolished();
      menu->adjustSize();
      for (QAction* action : menu->actions()) {
        const QString text = action->text().section('\t', 0, 0);
        check(menu, text, menu->actionGeometry(action), false);
      }
    }
  }
  return found;
}

// A small window whose button is too narrow for its caption, and one wide
// enough: the measure tells them apart.
TEST(CaptionFitTest, TheMeasureFindsACaptionCutOff) {
  QWidget window;
  window.setWindowTitle("fixture");
  window.resize(400, 100);
  auto* narrow = new QPushButton("A caption far too long for its button", &window);
  narrow->setObjectName("narrow");
  narrow->setGeometry(10, 10, 60, 25);
  auto* wide = new QPushButton("&Test", &window);
  wide->setGeometry(10, 50, 120, 25);
  auto* wrapped = new QLabel("Physical memory/paging file", &window);  // wraps onto two lines
  wrapped->setWordWrap(true);
  wrapped->setGeometry(150, 10, 120, 2 * wrapped->fontMetrics().height() + 4);
  window.show();
  const std::vector<TooWide> found = CaptionsTooWide(&window);
  ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
  EXPECT_EQ(found[0].where, "fixture › narrow");
}

class CaptionFitInLanguageTest : public testing::TestWithParam<Language> {
 protected:
  testsupport::PrivateRegistry store_;
  std::unique_ptr<vesk::language::Translations> translations_;
  std::vector<TooWide> tooWide_;

  void SetUp() override {
    translations_ = std::make_unique<vesk::language::Translations>(GetParam());
    testsupport::FreshStart(store_.dir());
    vesk::system::SetMessageBoxHandler([](const QString&, const QString&, vesk::system::MessageIcon) {});
  }
  void TearDown() override {
    vesk::system::SetMessageBoxHandler(nullptr);
    translations_.reset();
  }

  void Check(QWidget* window) {
    window->show();
    const std::vector<TooWide> found = CaptionsTooWide(window);
    tooWide_.insert(tooWide_.end(), found.begin(), found.end());
  }
};

TEST_P(CaptionFitInLanguageTest, EveryCaptionOfEveryWindowFitsItsControl) {
  // The loading screens of a first start, as they show.
  QTimer loadingWatcher;
  int loadingScreens = 0;
  QString lastScreen;
  QObject::connect(&loadingWatcher, &QTimer::timeout, [&] {
    if (auto* screen = qobject_cast<vesk::frmLoading*>(QApplication::activeModalWidget()))
      if (screen->lblMsg->text() != lastScreen) {
        lastScreen = screen->lblMsg->text();
        ++loadingScreens;
        Check(screen);
      }
  });
  loadingWatcher.start(1);
  auto bar = testsupport::StartBar(store_.dir());
  loadingWatcher.stop();
  EXPECT_GE(loadingScreens, 1);
  Check(bar.get());
  Check(bar->menu().mnuPopUp);

  vesk::frmSetup setup(bar.get(), bar->settings());
  setup.show();
  ASSERT_EQ(setup.tabUserSetup->count(), 9);
  for (int i = 0; i < setup.tabUserSetup->count(); ++i) {
    setup.tabUserSetup->setCurrentIndex(i);
    Check(&setup);
  }
  vesk::FontChooser font(&setup, {QString::fromUtf8("ＭＳ Ｐゴシック"), 9, false, false});
  Check(&font);

  vesk::frmAppSet registration(bar->launcher());
  for (int i = 0; i < registration.tabAppDef->count(); ++i) {
    registration.tabAppDef->setCurrentIndex(i);
    Check(&registration);
  }
  vesk::frmAlarm alarm(bar.get(), "07:30");
  Check(&alarm);
  vesk::frmWinExit exit(bar.get(), [] {});
  Check(&exit);
  vesk::frmLog log(bar.get());
  Check(&log);
  vesk::frmAbout about(bar.get());
  Check(&about);

  vesk::frmMove move(store_.dir().string(), QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "no-bus-captions"));
  move.Form_Load();
  Check(&move);

  EXPECT_TRUE(tooWide_.empty()) << testing::PrintToString(tooWide_);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CaptionFitInLanguageTest, testing::Values(Language::Japanese, Language::English),
                         [](const testing::TestParamInfo<Language>& info) {
                           return info.param == Language::English ? "English" : "Japanese";
                         });

}  // namespace
