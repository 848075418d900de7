// What an end-to-end test needs of the desktop beside the program and xdotool, as a small
// program of its own on the test's display:
//   desktop_hand drag FILE...    shows the window "drag source"; a press in it drags those
//                                files (XDND, as a file manager does). It prints "started"
//                                once the drag runs, "action N" whenever the window under
//                                the pointer takes or refuses it, and "done N" at its end
//                                (N: the action, 0 when refused). It stays until it is
//                                ended: the window that took the drop fetches the files'
//                                names from it after the drop.
//   desktop_hand clipboard       prints the text the display's clipboard holds (UTF-8, as
//                                it is, nothing added); exits 1 when it holds no text.
//   desktop_hand clipboard clear empties the display's clipboard (it has no owner then);
//                                exits 1 when it still holds text.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

void Say(const QByteArray& line) {
  std::fputs(line.constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class DragSource : public QWidget {
 public:
  explicit DragSource(const QStringList& files) : files_(files) {
    setWindowTitle(QStringLiteral("drag source"));
    resize(160, 120);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (dragging_) return;
    dragging_ = true;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& f : files_) urls << QUrl::fromLocalFile(f);
    data->setUrls(urls);
    drag->setMimeData(data);
    connect(drag, &QDrag::actionChanged, this,
            [](Qt::DropAction a) { Say("action " + QByteArray::number(int(a))); });
    // Said once the drag's own loop runs, so that it has the pointer.
    QTimer::singleShot(0, this, [] { Say("started"); });
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    Say("done " + QByteArray::number(int(done)));
  }

 private:
  QStringList files_;
  bool dragging_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("drag") && args.size() > 1) {
    DragSource source(args.mid(1));
    source.show();
    return app.exec();
  }
  if (args.value(0) == QLatin1String("clipboard") && args.size() == 1) {
    // The owner answers the request for the text; an owner that does not leaves it empty.
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    const QByteArray bytes = text.toUtf8();
    const auto size = static_cast<size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0)
      return 3;
    return text.isEmpty() ? 1 : 0;
  }
  if (args.value(0) == QLatin1String("clipboard") && args.value(1) == QLatin1String("clear") &&
      args.size() == 2) {
    QApplication::clipboard()->clear(QClipboard::Clipboard);
    // Read back from the server: the selection has no owner, so nothing answers.
    return QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty() ? 0 : 1;
  }
  std::fputs("usage: desktop_hand drag FILE... | desktop_hand clipboard [clear]\n", stderr);
  return 2;
}
