#pragma once

#include "KeyboardRig.h"

#include <QAccessible>
#include <QCursor>

// The ways into a menu of the bar without the mouse, as a table shared by
// the tests of what the keyboard then has (tst_keyboardaccess) and of what
// a screen reader is told (tst_announcements). Each row names the menu and
// its first item twice: by the control's name, and by the name a screen
// reader says.
struct MenuOpening {
    const char* row;
    // "F10"; "F10 again": F10 soon after a menu opened with F10 was closed;
    // "ShowMenu": AT-SPI's action on the menu's entry in the bar;
    // "ShowMenu pointed at": the same, with the pointer resting on the caption.
    const char* how;
    const char* menu;
    const char* menuName;
    const char* first;
    const char* firstName;
};

inline constexpr MenuOpening kMenuOpenings[] = {
    {"F10", "F10", "menu", "めにゅー", "end", "おわる"},
    {"F10 again, soon after the menu was closed", "F10 again", "menu", "めにゅー", "end", "おわる"},
    {"ShowMenu on the first menu", "ShowMenu", "menu", "めにゅー", "end", "おわる"},
    {"ShowMenu on a menu in the middle", "ShowMenu", "color", "いろ", "white", "しろ"},
    {"ShowMenu on a menu whose first item opens a submenu", "ShowMenu", "pen", "ペン", "normal", "ふつう"},
    {"ShowMenu on the last menu, whose item has its name", "ShowMenu", "abouta", "あばうと", "about", "あばうと"},
    {"ShowMenu with the pointer resting on the caption", "ShowMenu pointed at", "color", "いろ", "white", "しろ"},
};

// The table as a test function's data.
inline void addMenuOpeningRows()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuName");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstName");
    for (const MenuOpening& o : kMenuOpenings)
        QTest::newRow(o.row) << o.how << o.menu << o.menuName << o.first << o.firstName;
}

// What comes before the opening a row checks: for "F10 again", a menu
// opened with F10 and closed before its first item was highlighted, then a
// pause shorter than the one before that highlight. The next opening waits
// its own full pause. The keys' timing is the case itself.
inline void prepareMenuOpening(Form1& form, const QString& how)
{
    if (how != "F10 again")
        return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);  // the menu closes
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);        // the bar lets go
    QTRY_COMPARE(QApplication::focusWidget(), form.surface());
    QTest::qWait(400);
}

// Opens the menu the row's way, from the active main window.
inline void openMenuWithoutTheMouse(Form1& form, const QString& how, QMenu* menu)
{
    QMenuBar* bar = form.menuBar();
    if (how.startsWith("F10")) {
        typeKey(form, Qt::Key_F10);
        return;
    }
    if (how == "ShowMenu pointed at")
        QCursor::setPos(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
    QAccessibleInterface* barFace = QAccessible::queryAccessibleInterface(bar);
    QAccessibleInterface* entry = barFace->child(int(bar->actions().indexOf(menu->menuAction())));
    QVERIFY(entry && entry->actionInterface());
    entry->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
}
