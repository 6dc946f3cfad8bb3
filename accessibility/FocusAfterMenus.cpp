#include "accessibility/FocusAfterMenus.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace {

class FocusAfterMenus : public QObject {
public:
    explicit FocusAfterMenus(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends the focus back with this reason once no popup is left
        // open; a focus that comes by any other way is announced by Qt.
        if (event->type() == QEvent::FocusIn && QAccessible::isActive()
            && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
            QAccessibleEvent focus(watched, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return false;
    }
};

} // namespace

void announceFocusAfterMenus(QWidget* widget)
{
    new FocusAfterMenus(widget);
}
