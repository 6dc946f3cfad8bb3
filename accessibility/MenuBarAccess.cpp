#include "accessibility/MenuBarAccess.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

void announceCheckedState(QAction* item)
{
    // Only an item a client has already met has an interface to speak of;
    // one it has not met yet it will read afresh.
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
}

void makeMenuAccessible(QMenu* menu)
{
    menu->setAccessibleName(menu->title());
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu())
            makeMenuAccessible(submenu);
        else if (item->isCheckable())
            QObject::connect(item, &QAction::toggled, item, [item] { announceCheckedState(item); });
    }
}

} // namespace

void makeMenuBarAccessible(QMenuBar* bar)
{
    for (QAction* entry : bar->actions())
        if (QMenu* menu = entry->menu())
            makeMenuAccessible(menu);

    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        const QList<QAction*> menus = bar->actions();
        if (!menus.isEmpty())
            bar->setActiveAction(menus.first());
    });
}
