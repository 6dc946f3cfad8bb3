// A floor for start-up with text: a bare Qt main window with the program's
// menu bar (the same menus, submenus and captions, from app/MenuTable.h)
// over a black widget of the program's client size, and nothing else: no
// caption font check, no icon, no drawing surface, no menu handlers, and
// none of the work the program starts early. Set beside bare_window, which
// draws no text at all, it shows what a menu bar of Japanese captions costs
// the toolkit before the first frame.

#include "app/MenuTable.h"

#include <QApplication>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

class MenuWindow : public QMainWindow {
public:
    MenuWindow()
    {
        setWindowTitle(QStringLiteral("menus"));
        auto* client = new QWidget(this);
        client->setAutoFillBackground(true);
        QPalette black = client->palette();
        black.setColor(QPalette::Window, Qt::black);
        client->setPalette(black);
        client->setMinimumSize(452, 266);  // the program's client area at 96 dpi
        setCentralWidget(client);

        QMap<std::string_view, QMenu*> menus;
        for (const MenuSpec& spec : kMenus) {
            QMenu* menu = spec.parent.empty() ? menuBar()->addMenu(text(spec.caption))
                                              : menus.value(spec.parent)->addMenu(text(spec.caption));
            menus.insert(spec.name, menu);
        }
        for (const MenuRow& row : kMenuItems)
            menus.value(row.menu)->addAction(text(row.caption))->setCheckable(hasCheckMark(row.group));
        resize(sizeHint());
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    MenuWindow window;
    window.show();
    return QApplication::exec();
}
