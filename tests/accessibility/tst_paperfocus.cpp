#include "KeyboardRig.h"

#include <QPointer>
#include <QPushButton>

// The paper (the drawing surface) has the keyboard focus whenever the main
// window is active: at start, after a menu and after the About box, so that
// a screen reader says where the child is. The focus changes nothing that
// is drawn: keys on the paper draw nothing, and a click that gives it the
// focus stamps as any click does.

namespace {

QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing");
}

} // namespace

class TestPaperFocus : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    // Keys typed from the active main window, and where the focus must end.
    void paperHasTheFocus_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("the window is activated") << QList<int>{};
        QTest::newRow("F10, then Escape twice: the menu closes, then the bar lets go")
            << QList<int>{Qt::Key_F10, Qt::Key_Escape, Qt::Key_Escape};
        QTest::newRow("an item chosen with Return: いろ > あか")
            << QList<int>{Qt::Key_F10, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return};
        QTest::newRow("Alt, then Alt again") << QList<int>{Qt::Key_Alt, Qt::Key_Alt};
    }

    void paperHasTheFocus()
    {
        QFETCH(QList<int>, keys);
        const auto form = activeForm1();
        for (int key : keys) {
            typeKey(*form, Qt::Key(key));
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
        QTRY_VERIFY2(QApplication::focusWidget() == form->surface(), qPrintable(focusName()));
    }

    // The About box closed by each of its ways; once the main window is
    // active again (the window manager's doing), the paper has the focus.
    void paperHasTheFocusAfterTheAboutBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("OK by Space") << int(Qt::Key_Space);
        QTest::newRow("OK by Return") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void paperHasTheFocusAfterTheAboutBox()
    {
        QFETCH(int, key);
        const auto form = shownForm1();
        QPointer<form2> box = openAboutBox(*form);
        QVERIFY(box);
        waitActive(box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(box.isNull());
        waitActive(form.get());
        QTRY_VERIFY2(QApplication::focusWidget() == form->surface(), qPrintable(focusName()));
    }

    // Keys that a child may press on the paper: none of them draws, starts
    // a stroke or opens anything.
    void keysOnThePaperDrawNothing()
    {
        const auto form = activeForm1();
        QTRY_COMPARE(QApplication::focusWidget(), form->surface());
        const QImage before = form->surface()->picture();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                            Qt::Key_Right, Qt::Key_Tab, Qt::Key_A, Qt::Key_1, Qt::Key_Backspace})
            QTest::keyClick(form->surface(), key);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(form->state().pressed, 0);
        QCOMPARE(QApplication::focusWidget(), form->surface());
        QVERIFY2(form->surface()->picture() == before, "a key drew on the paper");
    }

    // A click on the paper while it does not have the focus both gives it
    // the focus and stamps, as a click on the focused paper does.
    void clickThatFocusesThePaperStamps()
    {
        const auto form = activeForm1();
        form->surface()->clearFocus();
        QVERIFY(!form->surface()->hasFocus());
        const QPoint at(40, 40);
        QCOMPARE(rgbText(surfacePixel(*form, at)), rgbText(qRgb(0, 0, 0)));
        clickSurface(*form, at);
        QTRY_COMPARE(QApplication::focusWidget(), form->surface());
        // The thin white pen, chosen at start, stamps at the pointer.
        QCOMPARE(rgbText(surfacePixel(*form, at)), rgbText(qRgb(250, 250, 250)));
    }
};

QTEST_MAIN(TestPaperFocus)
#include "tst_paperfocus.moc"
