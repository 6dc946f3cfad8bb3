// The toolkit's floor: a bare Qt Widgets window, built like the program,
// that takes the same pointer events and draws nothing. What the program
// costs above this is the program's own doing.
//
//   bare_window          draws nothing
//   bare_window paint    paints a 13 x 13 white square at the pointer on every
//                        press and motion, the plain Qt way: update() of the
//                        square, filled in the paint event. The floor of
//                        input-to-pixel latency through Qt's own painting.
//   bare_window paint-after MS
//                        the same, each square's update() asked MS
//                        milliseconds after its motion (a timer, so input
//                        keeps flowing): a window known to be MS late, to
//                        check that a latency tool sees that much.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow(bool paints, int delayMs)
        : paints_(paints)
        , delayMs_(delayMs)
    {
        setWindowTitle(QStringLiteral("bare"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!paints_)
            return;
        QPainter painter(this);
        if (!cleared_) {
            painter.fillRect(rect(), Qt::black);
            cleared_ = true;
        }
        for (const QRect& square : squares_)
            painter.fillRect(square, Qt::white);
        squares_.clear();
    }
    void mousePressEvent(QMouseEvent* event) override { stamp(event); }
    void mouseMoveEvent(QMouseEvent* event) override { stamp(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    void stamp(QMouseEvent* event)
    {
        event->accept();
        if (!paints_)
            return;
        const QRect square(event->position().toPoint() - QPoint(6, 6), QSize(13, 13));
        if (delayMs_ > 0) {
            QTimer::singleShot(delayMs_, Qt::PreciseTimer, this, [this, square] {
                squares_.push_back(square);
                update(square);
            });
            return;
        }
        squares_.push_back(square);
        update(square);
    }

    bool paints_;
    int delayMs_;
    bool cleared_ = false;
    std::vector<QRect> squares_;
};

} // namespace

int main(int argc, char* argv[])
{
    const bool delayed = argc > 2 && std::strcmp(argv[1], "paint-after") == 0;
    const bool paints = delayed || (argc > 1 && std::strcmp(argv[1], "paint") == 0);
    const int delayMs = delayed ? std::atoi(argv[2]) : 0;
    QApplication app(argc, argv);
    // As in the program: every motion report is delivered, none merged.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    BareWindow window(paints, delayMs);
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
