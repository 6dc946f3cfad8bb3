#include "MenuOpenings.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

// The menus and the About box without a mouse, as switch access and
// screen-reader users reach them: Alt (Qt's own) or F10 leads into the
// menus from the paper, which has the focus, and the arrow keys go on; the
// About box's OK has the focus and takes Space, Return and Enter, as a
// focused button does, though it is not a default button: with the focus
// elsewhere in the box, Return does nothing.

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

// Whether the event loop got through everything queued before the call:
// zero-time timers and posted events run in the order they were queued, so
// once one queued now has run, so has any the program queued earlier (the
// keyboard's highlight of a menu just shown, for one).
bool queuedWorkDone()
{
    const auto ran = std::make_shared<bool>(false);
    QTimer::singleShot(0, qApp, [ran] { *ran = true; });
    return QTest::qWaitFor([ran] { return *ran; });
}

} // namespace

Q_DECLARE_METATYPE(MenuWalk)

class TestKeyboardAccess : public QObject {
    Q_OBJECT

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
        const auto form = activeForm1();
        QTRY_COMPARE(QApplication::focusWidget(), form->surface());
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
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("onOk");
        QTest::addColumn<bool>("closes");
        const int none = Qt::NoModifier;
        // The window system marks the keypad's Enter with the keypad
        // modifier; it is no modifier the user holds.
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("Space presses OK") << int(Qt::Key_Space) << none << true << true;
        QTest::newRow("Return presses the focused OK") << int(Qt::Key_Return) << none << true << true;
        QTest::newRow("Enter presses the focused OK") << int(Qt::Key_Enter) << none << true << true;
        QTest::newRow("the keypad's Enter presses the focused OK") << int(Qt::Key_Enter) << keypad << true << true;
        QTest::newRow("Escape closes the box, as a dialog's does") << int(Qt::Key_Escape) << none << true << true;
        QTest::newRow("Return does nothing with the focus off OK: it is not the default button")
            << int(Qt::Key_Return) << none << false << false;
        QTest::newRow("Enter does nothing with the focus off OK") << int(Qt::Key_Enter) << none << false << false;
        QTest::newRow("the keypad's Enter does nothing with the focus off OK")
            << int(Qt::Key_Enter) << keypad << false << false;
        QTest::newRow("Escape closes the box wherever the focus is") << int(Qt::Key_Escape) << none << false << true;
    }

    void aboutBoxKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, onOk);
        QFETCH(bool, closes);
        const auto form = shownForm1();
        QPointer<form2> box = openAboutBox(*form);
        QVERIFY(box);
        waitActive(box);
        // The focus starts on OK, and makes it no default button.
        QCOMPARE(QApplication::focusWidget(), box->Command1);
        QVERIFY(!box->Command1->isDefault());
        if (!onOk)
            box->Command1->clearFocus();
        QTest::keyClick(onOk ? static_cast<QWidget*>(box->Command1) : box.data(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(!box->isVisible(), closes);
        if (closes) {
            QTRY_VERIFY(box.isNull());
            QCOMPARE(form->aboutBox(), nullptr);
        } else {
            box->close();
        }
    }

    // F10 and AT-SPI's ShowMenu open a menu with its first item highlighted,
    // as the arrow keys do; a click does not. (That the item is announced is
    // heard over AT-SPI, in e2e_atspi.)
    void menuOpenedWithoutTheMouseHighlightsItsFirstItem_data() { addMenuOpeningRows(); }

    void menuOpenedWithoutTheMouseHighlightsItsFirstItem()
    {
        QFETCH(QString, how);
        QFETCH(QString, menu);
        QFETCH(QString, first);
        const auto form = activeForm1();
        QMenu* opened = namedMenu(*form, menu.toStdString());
        QAction* firstItem = opened->actions().constFirst();
        QCOMPARE(firstItem->objectName().isEmpty() ? firstItem->menu()->objectName() : firstItem->objectName(), first);

        prepareMenuOpening(*form, how);
        openMenuWithoutTheMouse(*form, how, opened);
        QTRY_VERIFY(opened->isVisible());
        QTRY_COMPARE(opened->activeAction(), firstItem);
        // A submenu the first item holds stays closed.
        if (firstItem->menu())
            QVERIFY(!firstItem->menu()->isVisible());
        opened->hide();
    }

    void menuOpenedByAClickHighlightsNothing()
    {
        const auto form = activeForm1();
        QMenu* colours = namedMenu(*form, "color");
        QMenuBar* bar = form->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(colours->menuAction()).center());
        QTRY_VERIFY(colours->isVisible());
        // Past the moment the highlight would be made, had the keyboard opened it.
        QVERIFY(queuedWorkDone());
        QCOMPARE(colours->activeAction(), nullptr);
        colours->hide();
    }

    void menuSwitchedToByPointingHighlightsNothing()
    {
        const auto form = activeForm1();
        QMenu* colours = namedMenu(*form, "color");
        QMenu* pens = namedMenu(*form, "pen");
        QMenuBar* bar = form->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(colours->menuAction()).center());
        QTRY_VERIFY(colours->isVisible());
        // With a menu open, pointing at another caption opens that menu.
        QTest::mouseMove(bar, bar->actionGeometry(pens->menuAction()).center());
        QTRY_VERIFY(pens->isVisible());
        QTRY_VERIFY(!colours->isVisible());
        QVERIFY(queuedWorkDone());
        QCOMPARE(pens->activeAction(), nullptr);
        pens->hide();
    }

    // OK has the focus as the box opens, and shows it: the button looks as
    // it does once Tab has moved the focus there, not as without the focus.
    void okShowsItsFocusRingFromTheStart()
    {
        const auto form = shownForm1();
        QPointer<form2> box = openAboutBox(*form);
        QVERIFY(box);
        waitActive(box);
        QCOMPARE(QApplication::focusWidget(), box->Command1);
        const QImage atOpen = box->Command1->grab().toImage();
        box->Command1->clearFocus();
        const QImage unfocused = box->Command1->grab().toImage();
        QTest::keyClick(box, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), box->Command1);
        const QImage afterTab = box->Command1->grab().toImage();
        QVERIFY2(atOpen != unfocused, "the focus shows no difference at all");
        QVERIFY2(atOpen == afterTab, "OK looks different at opening than after Tab");
        box->close();
    }
};

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
