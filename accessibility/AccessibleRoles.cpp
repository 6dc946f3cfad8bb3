#include "accessibility/AccessibleRoles.h"

#include "accessibility/AccessibleTexts.h"
#include "desktop/ProgramIdentity.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

#include <string_view>

namespace {

// A widget class of the program and what it is to assistive technology.
// Null texts leave Qt's own: a window's name is its title.
struct WidgetRole {
    std::string_view className;
    QAccessible::Role role;
    const char* name;
    const char* description;
};

constexpr WidgetRole kWidgetRoles[] = {
    {"SurfaceWidget", QAccessible::Canvas, kSurfaceName, kSurfaceDescription},
    // An alert, as Qt makes a message box: a screen reader reads all of an
    // alert's lines as it opens, but of a dialog only the lines of three or
    // more space-separated words, which Japanese lines and short ones lack.
    {"form2", QAccessible::AlertMessage, nullptr, nullptr},
};

class TabledWidget : public QAccessibleWidget {
public:
    TabledWidget(QWidget* widget, const WidgetRole& row)
        : QAccessibleWidget(widget, row.role)
        , row_(row)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && row_.name)
            return QString::fromUtf8(row_.name);
        if (t == QAccessible::Description && row_.description)
            return QString::fromUtf8(row_.description);
        return QAccessibleWidget::text(t);
    }

private:
    const WidgetRole& row_;
};

class NamedApplication : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        // The application name stays the desktop id: it is also the class
        // of WM_CLASS and where Qt keeps its settings.
        if (t == QAccessible::Name)
            return QString::fromUtf8(identity::name);
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* programInterface(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String("QApplication"))
        return new NamedApplication;
    if (!object || !object->isWidgetType())
        return nullptr;
    const QByteArray name = className.toLatin1();
    for (const WidgetRole& row : kWidgetRoles)
        if (std::string_view(name.constData(), size_t(name.size())) == row.className)
            return new TabledWidget(static_cast<QWidget*>(object), row);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(programInterface);
        return true;
    }();
    (void)installed;
}
