#include "accessibility/MenuBarAccess.h"

#include "accessibility/AccessibleTexts.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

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

// Highlights a menu's first item as pressing Down would: the item is
// announced with a focus event, and a submenu it holds stays closed.
void highlightFirstItem(QMenu* menu)
{
    if (!menu->isVisible() || menu->activeAction())
        return;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
}

// Opening a menu of the bar announces the menu's own focus; its first item
// is highlighted a moment later. A screen reader drops a focus event when
// a newer one is already waiting (Orca does), and a new focus cuts short
// what it is saying: with the item's focus in the same turn of the event
// loop, the menu's name "めにゅー" would never be heard. The pause is long
// enough to say a short name, and only taken while assistive technology
// listens; a key pressed meanwhile is Qt's, and the highlight is then left
// to it.
constexpr int kFirstItemPauseMs = 600;

// Announces the menu's highlighted item as having the focus, as Qt does
// when it highlights one.
void announceHighlightedItem(QMenu* menu)
{
    QAction* item = menu->activeAction();
    if (!item || !menu->isVisible() || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(menu, QAccessible::Focus);
    focus.setChild(int(menu->actions().indexOf(item)));
    QAccessible::updateAccessibility(&focus);
}

// A menu of the bar opened by F10 or by AT-SPI's ShowMenu shows with no
// item highlighted, so neither a screen reader nor switch access has a
// place to start from; Qt highlights the first item only when the arrow
// keys open the menu. The mouse opens menus as Qt does: with a button
// held, or by pointing at another caption while a menu is open, which
// closes that menu just before the new one shows.
class FirstItemOnOpen : public QObject {
public:
    explicit FirstItemOnOpen(QMenuBar* bar)
        : QObject(bar)
    {
        for (QAction* entry : bar->actions())
            if (QMenu* menu = entry->menu()) {
                menu->installEventFilter(this);
                // One timer a menu: a highlight asked for twice comes once,
                // and one asked for before the menu closed never comes.
                auto* timer = new QTimer(menu);
                timer->setSingleShot(true);
                connect(timer, &QTimer::timeout, menu, [menu] { highlightFirstItem(menu); });
                pending_.insert(menu, timer);
            }
    }

    // Highlights the menu's first item once the pause is over.
    void highlightFirstItemSoon(QMenu* menu)
    {
        if (QTimer* timer = pending_.value(menu))
            timer->start(QAccessible::isActive() ? kFirstItemPauseMs : 0);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A menu also hides while it is being destroyed, when it is a QMenu
        // no more: it is looked up as the object it still is.
        if (event->type() == QEvent::Hide) {
            if (QTimer* timer = pending_.value(watched))
                timer->stop();
            // A menu that shows before the event loop turns again took the
            // place of this one.
            switching_ = true;
            QTimer::singleShot(0, this, [this] { switching_ = false; });
        } else if (event->type() == QEvent::Show && switching_) {
            // When the arrow keys move to the next menu of the bar, Qt then
            // hands the focus to the window's focus widget for a moment (the
            // paper) and announces it, after the new menu's first item: a
            // screen reader would say the paper while the menu is open and
            // keeps the keyboard. The item is announced once more after it.
            auto* menu = static_cast<QMenu*>(watched);
            QTimer::singleShot(0, menu, [menu] { announceHighlightedItem(menu); });
        } else if (event->type() == QEvent::Show && !switching_ && QGuiApplication::mouseButtons() == Qt::NoButton) {
            // Later, so that a menu the arrow keys opened is left to Qt.
            highlightFirstItemSoon(static_cast<QMenu*>(watched));
        }
        return false;
    }

private:
    bool switching_ = false;
    QHash<QObject*, QTimer*> pending_;
};

} // namespace

void makeMenuBarAccessible(QMenuBar* bar)
{
    bar->setAccessibleName(QString::fromUtf8(kMenuBarName));
    for (QAction* entry : bar->actions())
        if (QMenu* menu = entry->menu())
            makeMenuAccessible(menu);
    auto* firstItems = new FirstItemOnOpen(bar);

    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    QObject::connect(f10, &QShortcut::activated, bar, [bar, firstItems] {
        const QList<QAction*> menus = bar->actions();
        if (menus.isEmpty())
            return;
        bar->setActiveAction(menus.first());
        // Wherever the pointer rests, F10 is the keyboard's.
        if (QMenu* menu = menus.first()->menu())
            firstItems->highlightFirstItemSoon(menu);
    });
}
