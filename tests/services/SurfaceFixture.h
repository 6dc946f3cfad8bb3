#pragma once

// What the surface widget tests share: a surface shown on screen, the
// colours as the pens pass them and as the image holds them, and pixel sets.

#include "services/SurfaceWidget.h"
#include "services/wayland/WaylandPresenter.h"

#include <QtTest>

#include <QPaintEvent>
#include <QScreen>

#include <set>

inline constexpr Color Red = 0x0000fa;   // as the pens pass it: 0x00BBGGRR
inline constexpr Color Green = 0x00fa00;
inline constexpr Color Blue = 0xfa0000;
inline constexpr QRgb ShownRed = 0xfffa0000; // as the image holds it: 0xAARRGGBB
inline constexpr QRgb ShownGreen = 0xff00fa00;
inline constexpr QRgb ShownBlue = 0xff0000fa;
inline constexpr QRgb Black = 0xff000000;

using PixelSet = std::set<std::pair<int, int>>;

// What the run itself was told, not what the product finds: the platform
// (QT_QPA_PLATFORM, the display the run was started on), the device pixel
// ratio (QT_SCALE_FACTOR, 1 when unset) and the screens' 96 DPI, at which a
// logical pixel is 15 twips (1440 twips to the inch).
inline bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
inline bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
inline int runRatio()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toInt() : 1;
}
inline constexpr double RunTwipsPerPixel = 15;

// A device pixel of the run's ratio: its logical pixel's top-left one.
inline std::pair<int, int> device(int x, int y)
{
    return {x * runRatio(), y * runRatio()};
}

// A surface on screen at a given size, exposed and idle, with the regions
// it presents (each frame's shapes, handed to the window system) kept for
// the tests to read.
struct ShownSurface : QObject {
    SurfaceWidget widget;
    QList<QRegion> presented;

    explicit ShownSurface(QSize size, QPoint at = QPoint(40, 40))
    {
        widget.setWindowTitle(QStringLiteral("surface under test"));
        connect(&widget.frames(), &FrameScheduler::presented, this, [this](const QRegion& r) { presented << r; });
        widget.move(at);
        widget.resize(size);
        widget.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&widget), "the surface was never exposed");
        QCOMPARE(widget.logicalDpiX(), 96);
        QCOMPARE(widget.devicePixelRatio(), qreal(runRatio()));
        if (onWayland())
            QTRY_VERIFY2(widget.waylandPresenter(), "on Wayland the surface shows its frames on a surface of its own");
        // The first paints are done: shown, and nothing waits to be.
        QTRY_VERIFY(!widget.frames().hasGathered() && onScreen() == widget.picture());
        presented.clear();
    }

    static double tpp() { return RunTwipsPerPixel; }
    // The twips a pointer on logical pixel p reports: its centre.
    static float centreOf(int pixel) { return float((pixel + 0.5) * tpp()); }
    static float cornerOf(int pixel) { return float(pixel * tpp()); }

    // Whether the surface shows its frames itself, as it does on X11 and on
    // Wayland, rather than through a Qt paint.
    static bool showsItsOwnFrames() { return onX11() || onWayland(); }

    // What the X server shows in the widget, read back from the screen; on
    // Wayland, where no client may read the screen, what the surface last
    // handed the compositor.
    QImage onScreen() const
    {
        if (onWayland())
            return widget.waylandPresenter() ? widget.waylandPresenter()->lastCommitted() : QImage();
        return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

inline PixelSet pixelsOf(const QImage& image, QRgb colour)
{
    PixelSet out;
    for (int j = 0; j < image.height(); ++j)
        for (int i = 0; i < image.width(); ++i)
            if (image.pixel(i, j) == colour)
                out.insert({i, j});
    return out;
}

// Colours other than black and the one expected: blended edges show here.
inline int strayPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int j = 0; j < image.height(); ++j)
        for (int i = 0; i < image.width(); ++i)
            n += image.pixel(i, j) != Black && image.pixel(i, j) != colour;
    return n;
}

inline QRect boundsOf(const PixelSet& pixels)
{
    QRect r;
    for (const auto& [i, j] : pixels)
        r |= QRect(i, j, 1, 1);
    return r;
}

