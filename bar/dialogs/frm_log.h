// The debug log window: a read-only view of the debug log's text that shows
// each new line as it is appended, long lines wrapped so that their reason
// can be read. It opens beside the window it belongs to (the bar), not on top
// of it. Closing it discards the log, so the next opening shows only what
// was appended since.
#pragma once

#include <QDialog>
#include <cstddef>

class QPlainTextEdit;
class QPushButton;

namespace vesk {

class frmLog : public QDialog {
  Q_OBJECT

 public:
  // The text box keeps the newest lines up to this many characters (1 Mi),
  // dropping whole lines from the top: far more than a session logs, and
  // still fast to show and scroll. The log's own store is not cut.
  static constexpr int kMaxShownChars = 1 << 20;

  explicit frmLog(QWidget* parent = nullptr);
  ~frmLog() override;

  // Makes the window, shows it modally and deletes it once it is closed.
  static void ShowModal(QWidget* parent);

  QPlainTextEdit* txtLog;
  QPushButton* cmdExit;

  // Closing by any way (閉じる, the close box, Esc) ends here.
  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void cmdExit_Click();
  void LayOut();
  // Shows the part of the log not yet in the text box.
  void ShowNewText();
  void AppendToBox(QString part);

  // How many bytes of the log's text the box has taken in.
  std::size_t shownBytes_ = 0;
};

}  // namespace vesk
