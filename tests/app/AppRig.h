#pragma once

#include "TestText.h"
#include "app/Form1.h"
#include "app/MenuTable.h"
#include "app/form2.h"
#include "services/SurfaceWidget.h"
#include "state/Module1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

// A main window shown as the program shows it, Form_Load done. A window
// that never shows fails the test function that asked for it (what it
// checks next could not mean anything), not only a warning in the log.
inline std::unique_ptr<Form1> shownForm1()
{
    auto form = std::make_unique<Form1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        QTest::qFail("the main window was never exposed", __FILE__, __LINE__);
    return form;
}

inline QAction* itemAction(const Form1& form, std::string_view name)
{
    return form.findChild<QAction*>(qs(name));
}

inline QMenu* namedMenu(const Form1& form, std::string_view name)
{
    return form.findChild<QMenu*>(qs(name));
}

inline std::string_view parentMenuName(std::string_view menu)
{
    for (const MenuSpec& spec : kMenus)
        if (spec.name == menu)
            return spec.parent;
    return {};
}

// The names of the checked items of a group, in menu order.
inline QStringList checkedItems(const Form1& form, ItemGroup group)
{
    QStringList names;
    for (const MenuRow& row : kMenuItems)
        if (row.group == group && itemAction(form, row.name)->isChecked())
            names << qs(row.name);
    return names;
}

inline QStringList allCheckedItems(const Form1& form)
{
    QStringList names;
    for (const MenuRow& row : kMenuItems)
        if (itemAction(form, row.name)->isChecked())
            names << qs(row.name);
    return names;
}

// The seven integers in declaration order, so a mismatch shows them all.
inline QString stateText(const Module1& s)
{
    return QStringLiteral("pressed=%1 pentype=%2 rgb=%3,%4,%5 rainbowon=%6 magicmode=%7")
        .arg(s.pressed).arg(s.pentype).arg(s.redval).arg(s.greenval).arg(s.blueval).arg(s.rainbowon).arg(s.magicmode);
}

// Opens the item's menu from the menu bar and clicks the item, all with the
// mouse, as a user would.
inline bool chooseWithMouse(Form1& form, std::string_view name)
{
    const MenuRow* row = nullptr;
    for (const MenuRow& r : kMenuItems)
        if (r.name == name)
            row = &r;
    if (!row)
        return false;

    QList<QMenu*> path;  // from the menu on the bar down to the item's menu
    for (std::string_view menu = row->menu; !menu.empty(); menu = parentMenuName(menu))
        path.prepend(namedMenu(form, menu));

    QMenuBar* bar = form.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.front()->menuAction()).center());
    if (!QTest::qWaitFor([&] { return path.front()->isVisible(); }))
        return false;
    for (qsizetype i = 1; i < path.size(); ++i) {
        QMenu* parent = path[i - 1];
        QTest::mouseClick(parent, Qt::LeftButton, {}, parent->actionGeometry(path[i]->menuAction()).center());
        if (!QTest::qWaitFor([&] { return path[i]->isVisible(); }))
            return false;
    }
    QMenu* menu = path.back();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(itemAction(form, name)).center());
    return QTest::qWaitFor([&] { return !path.front()->isVisible(); });
}

// Presses and releases the left button on one pixel of the client area.
inline void clickSurface(Form1& form, QPoint pixel)
{
    QTest::mouseClick(form.surface(), Qt::LeftButton, {}, pixel);
}

inline QRgb surfacePixel(const Form1& form, QPoint pixel)
{
    const QImage picture = form.surface()->picture();
    const qreal dpr = picture.devicePixelRatio();
    return picture.pixel(QPoint(int(pixel.x() * dpr), int(pixel.y() * dpr)));
}

inline QString rgbText(QRgb c)
{
    return QStringLiteral("%1,%2,%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Chooses "あばうと" with the mouse and waits for the About box to show;
// null when it never does.
inline form2* openAboutBox(Form1& form)
{
    if (!chooseWithMouse(form, "about"))
        return nullptr;
    form2* box = form.aboutBox();
    if (box && !QTest::qWaitForWindowExposed(box))
        return nullptr;
    return box;
}

// What a test left behind: top-level widgets still alive once the deferred
// deletions have run.
inline QStringList leftoverWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        names << QString::fromLatin1(w->metaObject()->className()) + " '" + w->windowTitle() + "'";
    return names;
}
