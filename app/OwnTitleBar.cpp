/*
 * Gives a fixed-size window a title bar it draws itself, in place of the frame Qt would draw on
 * Wayland. giveOwnTitleBar moves the window's existing child widgets down and right, makes the
 * window frameless, grows its fixed size, then adds the bar across the top. The bar repaints
 * through an event filter on that window. A left press on the bar starts a system move; a press on
 * the cross closes the window on release.
 */
#include "app/OwnTitleBar.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace {

// The size of Qt's own Wayland title bar and frame, so that the box looks
// like the program's main window beside it.
constexpr int kBarHeight = 30;
constexpr int kBorder = 3;
constexpr int kIconSize = 22;
constexpr int kButtonSize = 18;
constexpr int kButtonRightMargin = 8;
constexpr int kSpacing = 5;

class OwnTitleBar : public QWidget {
public:
    explicit OwnTitleBar(QWidget& window)
        : QWidget(&window)
    {
        setObjectName(QStringLiteral("ownTitleBar"));
        setFocusPolicy(Qt::NoFocus);
        // Spans the window's width at this moment, which giveOwnTitleBar has already grown by the
        // border on each side.
        setGeometry(0, 0, window.width(), kBarHeight);
        window.installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QWidget& box = *window();
        const bool active = box.isActiveWindow();
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Active, QPalette::Window));

        const QIcon icon = box.windowIcon();
        int titleLeft = kBorder + kSpacing;
        if (!icon.isNull()) {
            icon.paint(&p, QRect(titleLeft, (kBarHeight - kIconSize) / 2, kIconSize, kIconSize));
            titleLeft += kIconSize + kSpacing;
        }
        const QColor ink = palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        QFont font = p.font();
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(ink);
        // Centred on the whole bar, as the main window's title is, and cut
        // before the close button.
        p.save();
        // With an icon the title starts at 3 + 5 + 22 + 5 = 35; on a 458-wide bar the close button
        // starts at 432, so the title is cut at 427.
        p.setClipRect(QRect(titleLeft, 0, closeRect().left() - kSpacing - titleLeft, kBarHeight));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, box.windowTitle());
        p.restore();

        QPen pen(ink);
        pen.setWidth(2);
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF button = closeRect();
        const qreal cross = button.height() / 2.3;
        const QRectF x(button.center().x() - cross / 2, button.center().y() - cross / 2, cross, cross);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.bottomLeft(), x.topRight());
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Remembered so that only a press and a release both on the button close the window.
        pressedClose_ = closeRect().contains(event->position().toPoint());
        if (!pressedClose_ && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Closed as the frame's close button would: the window's own close
        // path, so it unloads as on every other desktop.
        if (event->button() == Qt::LeftButton && pressedClose_ && closeRect().contains(event->position().toPoint()))
            window()->close();
        // Cleared on every release, of any button, so a later release never acts on an old press.
        pressedClose_ = false;
    }

    // The bar greys its title and button while the window is inactive.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the window, whose activation and title the bar shows; the event is passed
        // on, never swallowed.
        if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange)
            update();
        return QWidget::eventFilter(watched, event);
    }

private:
    QRect closeRect() const
    {
        // Right-aligned 8 pixels in and vertically centred: at width 458 it is the 18-pixel square
        // at (432, 6).
        return QRect(width() - kButtonSize - kButtonRightMargin, (kBarHeight - kButtonSize) / 2, kButtonSize, kButtonSize);
    }

    bool pressedClose_ = false;
};

} // namespace

bool qtDrawsFrames(const QWidget& shownWindow)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    const QWindow* window = shownWindow.windowHandle();
    // A window not yet shown has no handle, and the answer is then false.
    return window && !window->frameMargins().isNull();
}

void giveOwnTitleBar(QWidget& window)
{
    const QSize inner = window.size();
    const QPoint shift(kBorder, kBarHeight);
    // Only children that exist now are moved; widgets added later keep the positions they are
    // given.
    for (QObject* child : window.children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            widget->move(widget->pos() + shift);
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Border on the left, right and bottom, bar on top: a 452 x 266 inside becomes 458 x 299.
    window.setFixedSize(inner.width() + 2 * kBorder, inner.height() + kBarHeight + kBorder);
    // Made after the loop above, so the bar itself is not shifted; the window owns it as its
    // parent.
    new OwnTitleBar(window);
}
