// A window of another program to drag files from, as a file manager does:
// a press starts a drag of the files named on the command line, offering a
// copy, a move or a link and proposing the move. When the drag ends it
// prints what the target took ("copy", "move", "link" or "none"). It keeps
// running until it is ended: the target fetches the dropped data from it
// after the drag has ended here.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget {
 public:
  explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
    setWindowTitle("drag source");
    resize(200, 200);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls(urls_);
    drag->setMimeData(data);
    const Qt::DropAction taken = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    const char* name = taken == Qt::CopyAction ? "copy"
                       : taken == Qt::MoveAction ? "move"
                       : taken == Qt::LinkAction ? "link"
                                                 : "none";
    std::printf("%s\n", name);
    std::fflush(stdout);
  }

 private:
  QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<QUrl> urls;
  for (int i = 1; i < argc; ++i) urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
  DragSource source(urls);
  source.move(300, 300);
  source.show();
  return QApplication::exec();
}
