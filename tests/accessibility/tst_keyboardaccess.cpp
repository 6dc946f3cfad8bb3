#include "AppRig.h"

#include <QPointer>
#include <QPushButton>

// The menus and the About box without a mouse, as switch access and
// screen-reader users reach them: F10 opens the menus (Alt is Qt's own and
// tested with the menus), and the About box's OK has the focus and takes
// Space, while Return is left alone: OK is not a default button.

class TestKeyboardAccess : public QObject {
    Q_OBJECT

    static void waitActive(QWidget* window)
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    void f10OpensTheFirstMenuAndTheArrowsGoOn()
    {
        const auto form = shownForm1();
        waitActive(form.get());
        QMenu* first = namedMenu(*form, "menu");
        QVERIFY(!first->isVisible());
        QTest::keyClick(form.get(), Qt::Key_F10);
        QTRY_VERIFY(first->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), first);
        QTest::keyClick(first, Qt::Key_Right);
        QMenu* colours = namedMenu(*form, "color");
        QTRY_VERIFY(colours->isVisible());
        QTRY_COMPARE(colours->activeAction(), itemAction(*form, "white"));
        QTest::keyClick(colours, Qt::Key_Down);
        QTRY_COMPARE(colours->activeAction(), itemAction(*form, "red"));
        QTest::keyClick(colours, Qt::Key_Return);
        QTRY_VERIFY(!colours->isVisible());
        QCOMPARE(checkedItems(*form, ItemGroup::Colour), QStringList{"red"});
    }

    void aboutBoxKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Space presses OK") << int(Qt::Key_Space) << true;
        QTest::newRow("Return does nothing: OK is not the default button") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter does nothing either") << int(Qt::Key_Enter) << false;
    }

    void aboutBoxKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        const auto form = shownForm1();
        QPointer<form2> box = openAboutBox(*form);
        QVERIFY(box);
        waitActive(box);
        // The focus starts on OK, so the key goes there.
        QCOMPARE(QApplication::focusWidget(), box->Command1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(!box->isVisible(), closes);
        if (closes) {
            QTRY_VERIFY(box.isNull());
            QCOMPARE(form->aboutBox(), nullptr);
        } else {
            box->close();
        }
    }
};

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
