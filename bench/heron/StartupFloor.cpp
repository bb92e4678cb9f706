// The floor of the start-up figure: the least a Qt program with a window does, started as the
// program is (offscreen): the application made, one window shown and painted, the program ended.

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Heron"));
        done = true;
    }

public:
    bool done = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Painted window;
    window.resize(1024, 700);
    window.show();
    while (!window.done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
