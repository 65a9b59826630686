// The page view of the help window: a text browser that reads pages,
// pictures and style sheets out of the help file and follows no link that
// leads outside it.
#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

namespace vesk::help {

class HelpPage : public QTextBrowser {
  Q_OBJECT

 public:
  HelpPage(QHelpEngineCore* engine, QWidget* parent);

  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  QHelpEngineCore* engine_;
};

}  // namespace vesk::help
