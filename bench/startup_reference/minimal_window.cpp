// The start-up yardstick: a minimal Qt 6 window of the main window's size, centred on the
// screen, painted once. Linked to Qt Widgets alone.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(628, 502);  // the main window's inner size
  const QRect screen = app.primaryScreen()->geometry();
  window.move(screen.center() - window.rect().center());
  window.show();
  return app.exec();
}
