// The toolkit's floor: a bare Qt Widgets window, built like the program,
// that takes the same pointer events and draws nothing. What the program
// costs above this is the program's own doing.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow()
    {
        setWindowTitle(QStringLiteral("bare"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // As in the program: every motion report is delivered, none merged.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    BareWindow window;
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
