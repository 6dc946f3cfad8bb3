#include "AppRig.h"

#include "app/form2.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// Runs the application's event loop, as the program does, until the
// program ends it; a stuck loop is ended with 99 after a while.
int runEventLoop()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000 /*ms*/);
    return QApplication::exec();
}

} // namespace

// How the program ends; the end-to-end test also checks the real program's
// exit status.
class TestProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void endClosesEveryWindowAndEndsWithZero()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        QPointer<form2> box = form->aboutBox();
        QVERIFY(box && box->isVisible());

        bool chosen = false;
        QTimer::singleShot(0, form.get(), [&] { chosen = chooseWithMouse(*form, "end"); });
        QCOMPARE(runEventLoop(), 0);
        QVERIFY(chosen);
        QVERIFY(!form->isVisible());
        QVERIFY(box.isNull() || !box->isVisible());
    }

    // The About box is a window of its own: closing the main window from its
    // frame leaves the program running until the box is closed too.
    void lastWindowClosedEndsTheProgram()
    {
        const auto form = shownForm1();
        QVERIFY(chooseWithMouse(*form, "about"));
        QPointer<form2> box = form->aboutBox();
        QVERIFY(box);

        bool runningAfterMainClosed = false;
        bool boxOpenAfterMainClosed = false;
        QTimer::singleShot(0, form.get(), [&] { form->windowHandle()->close(); });
        QTimer::singleShot(200 /*ms*/, form.get(), [&] {
            runningAfterMainClosed = true;
            boxOpenAfterMainClosed = box && box->isVisible();
            if (box)
                box->windowHandle()->close();
        });
        QCOMPARE(runEventLoop(), 0);
        QVERIFY(runningAfterMainClosed);
        QVERIFY(!form->isVisible());
        QVERIFY(boxOpenAfterMainClosed);
        QTRY_VERIFY(box.isNull());
    }
};

QTEST_MAIN(TestProgramEnd)
#include "tst_programend.moc"
