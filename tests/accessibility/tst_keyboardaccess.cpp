#include "AppRig.h"

#include <QPointer>
#include <QPushButton>

// The menus and the About box without a mouse, as switch access and
// screen-reader users reach them: Alt (Qt's own) or F10 leads into the
// menus and the arrow keys go on, and the About box's OK has the focus and
// takes Space, while Return is left alone: OK is not a default button.

namespace {

// One key of a walk through the menus and where it leaves the keyboard:
// the menu bar's highlighted menu, the open menu and its highlighted item
// (empty where that key leaves them unchecked; no open menu is "").
struct MenuKey {
    Qt::Key key;
    const char* barHighlight;
    const char* openMenu;
    const char* item;
};
using MenuWalk = QList<MenuKey>;

// Sends a key to whatever has the keyboard: an open menu, else the focus.
void typeKey(QWidget& window, Qt::Key key)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = &window;
    QTest::keyClick(target, key);
}

} // namespace

Q_DECLARE_METATYPE(MenuWalk)

class TestKeyboardAccess : public QObject {
    Q_OBJECT

    static void waitActive(QWidget* window)
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private slots:
    void cleanup() { QVERIFY2(leftoverWindows().isEmpty(), qPrintable(leftoverWindows().join(", "))); }

    // Both ways in end on the same choice: "red", the second colour.
    void keysWalkTheMenus_data()
    {
        QTest::addColumn<MenuWalk>("walk");
        QTest::newRow("Alt highlights the first menu on the bar, Down opens the highlighted one")
            << MenuWalk{{Qt::Key_Alt, "menu", "", ""},
                        {Qt::Key_Right, "color", "", ""},
                        {Qt::Key_Down, "", "color", "white"},
                        {Qt::Key_Down, "", "color", "red"}};
        QTest::newRow("F10 opens the first menu, Right the next")
            << MenuWalk{{Qt::Key_F10, "", "menu", ""},
                        {Qt::Key_Right, "", "color", "white"},
                        {Qt::Key_Down, "", "color", "red"}};
    }

    void keysWalkTheMenus()
    {
        QFETCH(MenuWalk, walk);
        const auto form = shownForm1();
        waitActive(form.get());
        for (const MenuKey& step : walk) {
            typeKey(*form, step.key);
            if (*step.barHighlight)
                QTRY_COMPARE(form->menuBar()->activeAction(), namedMenu(*form, step.barHighlight)->menuAction());
            if (*step.openMenu) {
                QMenu* open = namedMenu(*form, step.openMenu);
                QTRY_COMPARE(QApplication::activePopupWidget(), open);
                if (*step.item)
                    QTRY_COMPARE(open->activeAction(), itemAction(*form, step.item));
            } else {
                QCOMPARE(QApplication::activePopupWidget(), nullptr);
            }
        }
        typeKey(*form, Qt::Key_Return);
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(checkedItems(*form, ItemGroup::Colour), QStringList{"red"});
        QCOMPARE(form->state().greenval, 0);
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
