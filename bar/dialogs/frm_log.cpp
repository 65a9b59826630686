#include "bar/dialogs/frm_log.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

#include "common/appearance.h"
#include "platform/system/twips.h"
#include "platform/system/window_utils.h"
#include "settings/debug_log.h"
#include "settings/settings.h"

namespace vesk {
namespace {

using system::TwipsToPixelRect;
using system::TwipsToPixels;

// The client area holds the controls with the form's 120-twip margins
// (the form's outer size would cut off the right edge of the text box and
// the bottom of the button). Resizing stretches the text box and moves the
// button along the bottom, keeping its offset from the centre.
constexpr int kMargin = 120;
constexpr int kTextLeft = 120, kTextTop = 120, kTextWidth = 6615, kTextHeight = 3735;
constexpr int kExitLeft = 3000, kExitTop = 3960, kExitWidth = 1335, kExitHeight = 375;
constexpr int kClientWidth = kTextLeft + kTextWidth + kMargin;
constexpr int kClientHeight = kExitTop + kExitHeight + kMargin;
constexpr int kGapAboveExit = kExitTop - (kTextTop + kTextHeight);

}  // namespace

frmLog::frmLog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      txtLog(new QPlainTextEdit(this)),
      cmdExit(new QPushButton(this)) {
  setWindowTitle(QCoreApplication::translate("frmLog", "ﾃﾞﾊﾞｯｸﾞ"));
  setFont(FormFont(9));

  txtLog->setObjectName("txtLog");
  txtLog->setReadOnly(true);
  txtLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  txtLog->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  txtLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lines come one by one; undo history would only hold copies of them.
  txtLog->setUndoRedoEnabled(false);

  cmdExit->setObjectName("cmdExit");
  cmdExit->setText(QCoreApplication::translate("frmLog", "閉じる"));
  cmdExit->setDefault(true);
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

  setMinimumSize(TwipsToPixelRect(0, 0, 4080, 1320).size());
  resize(TwipsToPixelRect(0, 0, kClientWidth, kClientHeight).size());
  LayOut();

  ShowNewText();
  SetDebugLogObserver([this] { ShowNewText(); });
}

frmLog::~frmLog() { SetDebugLogObserver(nullptr); }

void frmLog::ShowModal(QWidget* parent) {
  frmLog log(parent);
  log.exec();
}

void frmLog::cmdExit_Click() { accept(); }

void frmLog::done(int result) {
  ClearDebugLog();
  shownBytes_ = 0;
  txtLog->clear();
  QDialog::done(result);
}

void frmLog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QWidget* owner = parentWidget();
  if (!owner) return;
  // Placed again once the window manager has framed it, as CenterForm does.
  const auto place = [this, owner] {
    const QRect beside(owner->window()->frameGeometry());
    const QScreen* screen = owner->window()->screen();
    system::MoveFrameTo(
        this, system::FramePositionBeside(beside, system::OuterSize(this), screen->availableGeometry()));
  };
  place();
  system::WhenExposed(this, place);
}

void frmLog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

// A hidden window gets no resize event until shown, so the constructor lays
// out as well.
void frmLog::LayOut() {
  const double width = system::PixelsToTwips(this->width());
  const double height = system::PixelsToTwips(this->height());
  const double exitTop = height - kMargin - kExitHeight;
  txtLog->setGeometry(TwipsToPixelRect(kTextLeft, kTextTop, width - kTextLeft - kMargin,
                                       exitTop - kGapAboveExit - kTextTop));
  cmdExit->setGeometry(TwipsToPixelRect((width - kClientWidth) / 2 + kExitLeft, exitTop,
                                        kExitWidth, kExitHeight));
}

void frmLog::ShowNewText() {
  const std::string& text = DebugLogText();
  if (text.size() < shownBytes_) {  // discarded elsewhere: start over
    txtLog->clear();
    shownBytes_ = 0;
  }
  if (text.size() == shownBytes_) return;
  // Lines are appended whole, so the offset never splits a character.
  QString part = QString::fromUtf8(text.data() + shownBytes_,
                                   static_cast<qsizetype>(text.size() - shownBytes_));
  shownBytes_ = text.size();
  AppendToBox(std::move(part));
}

void frmLog::AppendToBox(QString part) {
  // The box ends a line with one character; counting the same way here
  // keeps the cut below at the bound.
  part.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (part.size() > kMaxShownChars) {
    // Only the newest whole lines of this part fit.
    txtLog->clear();
    const qsizetype lineEnd = part.indexOf('\n', part.size() - kMaxShownChars - 1);
    part.remove(0, lineEnd < 0 ? part.size() : lineEnd + 1);
  }
  QScrollBar* scroll = txtLog->verticalScrollBar();
  const bool followEnd = scroll->value() == scroll->maximum();

  QTextCursor end(txtLog->document());
  end.movePosition(QTextCursor::End);
  end.insertText(part);

  // characterCount() counts the document's final paragraph end as well.
  const int excess = txtLog->document()->characterCount() - 1 - kMaxShownChars;
  if (excess > 0) {
    QTextCursor head(txtLog->document());
    head.setPosition(excess, QTextCursor::KeepAnchor);
    if (head.positionInBlock() != 0)
      head.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    head.removeSelectedText();
  }
  if (followEnd) scroll->setValue(scroll->maximum());
}

}  // namespace vesk
