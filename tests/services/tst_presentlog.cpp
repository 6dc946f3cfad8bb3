// The log category mofupare.present: silent unless asked for, and when asked
// for, one line per fallback to Qt's painting that says why. Each row
// forces one fallback: the platform (Qt's offscreen one), a Wayland window
// scaled by Qt's own factor of 1.5 (the run on weston), or a presenter made
// without what it needs.

#include "services/SurfaceWidget.h"
#include "services/wayland/WaylandPresenter.h"
#include "services/x11/X11Presenter.h"

#include <QtTest>

#include <functional>

namespace {

// The lines of the category, as they reach the message handler.
QStringList heard;
QtMessageHandler previous = nullptr;

void keepPresentLines(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArrayView(context.category) == "mofupare.present")
        heard << message;
    else
        previous(type, context, message);
}

using Fallback = std::function<void()>;

// A surface shown and painted once: by then it has chosen its way.
void showSurface()
{
    SurfaceWidget surface;
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    surface.repaint();
}

} // namespace

Q_DECLARE_METATYPE(Fallback)

class TestPresentLog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { previous = qInstallMessageHandler(keepPresentLines); }
    void cleanupTestCase() { qInstallMessageHandler(previous); }
    void init() { heard.clear(); }
    void cleanup() { QLoggingCategory::setFilterRules({}); }

    void fallbacks_data()
    {
        QTest::addColumn<Fallback>("fallback");
        QTest::addColumn<QString>("line");
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen"))
            QTest::newRow("a platform without a presenter")
                << Fallback(showSurface)
                << "platform offscreen: Qt paints the surface; presenters are for X11 and Wayland";
        if (platform == QLatin1String("wayland") && qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("1.5"))
            QTest::newRow("Wayland at Qt's own scale factor of 1.5")
                << Fallback(showSurface)
                << "Wayland: Qt paints the surface while Qt's own scale factor makes its ratio 1.5 on a screen of "
                   "scale 1";
        QTest::newRow("X11 without a connection")
            << Fallback([] { QVERIFY(!X11Presenter::create(nullptr, 1)); })
            << "X11: Qt paints the surface: there is no X connection";
        QTest::newRow("Wayland without a display")
            << Fallback([] { QVERIFY(!WaylandPresenter::create(nullptr, nullptr)); })
            << "Wayland: Qt paints the surface: Qt gave no Wayland display";
    }

    // Nothing is said until the rules ask for the category's debug lines;
    // then exactly the fallback's reason.
    void fallbacks()
    {
        QFETCH(Fallback, fallback);
        QFETCH(QString, line);
        fallback();
        QCOMPARE(heard, QStringList());

        QLoggingCategory::setFilterRules(QStringLiteral("mofupare.present.debug=true"));
        fallback();
        QCOMPARE(heard, QStringList{line});
    }
};

QTEST_MAIN(TestPresentLog)
#include "tst_presentlog.moc"
