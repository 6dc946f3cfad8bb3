#include "app/Form1.h"

#include "accessibility/FocusAfterMenus.h"
#include "accessibility/MenuBarAccess.h"
#include "app/MenuTable.h"
#include "app/OwnTitleBar.h"
#include "app/ProgramIcon.h"
#include "app/form2.h"
#include "desktop/ProgramIdentity.h"
#include "services/NativeWindow.h"
#include "services/SurfaceWidget.h"
#include "stroke/PointerInput.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// On Wayland a client cannot raise its own window, and a request for
// activation is the compositor's to grant: GNOME's (mutter 43) grants it only
// for a token made from a press on the surface that had the input, which
// Qt 6.4 does not make for a menu choice, so a covered or minimised box
// stayed where it was. A window mapped anew comes up in front and active on
// every compositor; nor can Wayland tell the client that its window is
// covered or minimised, so the box is mapped anew whenever it is not the
// active window. X11 window managers raise and restore it on request.
bool bringsBackByMappingAnew()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
    , surface_(new SurfaceWidget(this))
    , stampContext_{state_, *surface_, random_}
{
    setWindowTitle(QString::fromUtf8(identity::name));
    // Qt names a minimised window by its icon text, to screen readers too.
    setWindowIconText(windowTitle());
    setWindowIcon(programIcon());
    setCentralWidget(surface_);
    buildMenus();
    // The keyboard starts on the paper and comes back to it whenever the
    // window is active again, so a screen reader says where the child is.
    surface_->setFocus();
    announceFocusAfterMenus(surface_);

    wirePointers();

    // The client area starts at the surface's own size (6780 x 3990 twips);
    // the menu bar comes on top of it.
    resize(sizeHint());
}

Form1::~Form1()
{
    // The About box has no owner, so it would outlive us at program end.
    delete about_;
}

// The mouse's stroke and the fingers' go to the stroke engine. The
// connections end with `strokeWiring_`, the member destroyed first, so that
// nothing the surface says while QWidget's destructor hides it (a held
// stroke's release) reaches the engine's state once it is gone: the
// connections that end with the window itself end only after its children.
void Form1::wirePointers()
{
    QObject* const wiring = &strokeWiring_;
    connect(surface_, &SurfaceWidget::mousePressed, wiring,
            [this](float x, float y) { Form_MouseDown(stampContext_, x, y); });
    connect(surface_, &SurfaceWidget::mouseMoved, wiring,
            [this](float x, float y) { Form_MouseMove(stampContext_, x, y); });
    connect(surface_, &SurfaceWidget::mouseReleased, wiring, [this](float, float) { Form_MouseUp(stampContext_); });
    FingerEvents* fingers = &surface_->fingers;
    connect(fingers, &FingerEvents::fingerPressed, wiring,
            [this](int finger, float x, float y) { fingers_.press(stampContext_, finger, x, y); });
    connect(fingers, &FingerEvents::fingerMoved, wiring,
            [this](int finger, float x, float y) { fingers_.move(stampContext_, finger, x, y); });
    connect(fingers, &FingerEvents::fingerReleased, wiring, [this](int finger) { fingers_.release(finger); });
    connect(fingers, &FingerEvents::fingersCancelled, wiring, [this] { fingers_.cancel(); });
}

form2* Form1::aboutBox() const
{
    return about_;
}

void Form1::buildMenus()
{
    QMap<std::string_view, QMenu*> menus;
    for (const MenuSpec& spec : kMenus) {
        QMenu* menu = spec.parent.empty() ? menuBar()->addMenu(text(spec.caption))
                                          : menus.value(spec.parent)->addMenu(text(spec.caption));
        menu->setObjectName(text(spec.name));
        menus.insert(spec.name, menu);
    }

    items_.reserve(kMenuItemCount);
    for (const MenuRow& row : kMenuItems) {
        QAction* action = menus.value(row.menu)->addAction(text(row.caption));
        action->setObjectName(text(row.name));
        // Checkable only to show the mark: Qt flips it on a click, but the
        // handler then writes every mark of the group, so a click on the
        // checked item leaves it checked.
        action->setCheckable(hasCheckMark(row.group));
        connect(action, &QAction::triggered, this, [this, handler = row.handler] { (this->*handler)(); });
        items_.push_back(action);
    }
    makeMenuBarAccessible(menuBar());
}

void Form1::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    // Where the rounding at a fractional scale leaves a device pixel of the
    // window to no child, the server shows the menu bar's colour there.
    nativewindow::setUncoveredColour(*this, menuBar()->palette().color(QPalette::Window));
    QMainWindow::showEvent(event);
}

void Form1::Form_Load()
{
    item(menuItemIndex("white"))->setChecked(true);
    setcolorlevels(state_, *surface_, {kFullLevel, kFullLevel, kFullLevel});
    item(menuItemIndex("hosoi"))->setChecked(true);
    state_.pentype = 1;
}

void Form1::end_Click() { chooseItem(kMenuItems[menuItemIndex("end")]); }
void Form1::white_Click() { chooseItem(kMenuItems[menuItemIndex("white")]); }
void Form1::red_Click() { chooseItem(kMenuItems[menuItemIndex("red")]); }
void Form1::blue_Click() { chooseItem(kMenuItems[menuItemIndex("blue")]); }
void Form1::yellow_Click() { chooseItem(kMenuItems[menuItemIndex("yellow")]); }
void Form1::green_Click() { chooseItem(kMenuItems[menuItemIndex("green")]); }
void Form1::black_Click() { chooseItem(kMenuItems[menuItemIndex("black")]); }
void Form1::rainbow_Click() { chooseItem(kMenuItems[menuItemIndex("rainbow")]); }
void Form1::hosoi_Click() { chooseItem(kMenuItems[menuItemIndex("hosoi")]); }
void Form1::normalp_Click() { chooseItem(kMenuItems[menuItemIndex("normalp")]); }
void Form1::big_Click() { chooseItem(kMenuItems[menuItemIndex("big")]); }
void Form1::sbig_Click() { chooseItem(kMenuItems[menuItemIndex("sbig")]); }
void Form1::squea_Click() { chooseItem(kMenuItems[menuItemIndex("squea")]); }
void Form1::star_Click() { chooseItem(kMenuItems[menuItemIndex("star")]); }
void Form1::spray_Click() { chooseItem(kMenuItems[menuItemIndex("spray")]); }
void Form1::zigzag_Click() { chooseItem(kMenuItems[menuItemIndex("zigzag")]); }
void Form1::buble_Click() { chooseItem(kMenuItems[menuItemIndex("buble")]); }
void Form1::zyouge_Click() { chooseItem(kMenuItems[menuItemIndex("zyouge")]); }
void Form1::sayuu_Click() { chooseItem(kMenuItems[menuItemIndex("sayuu")]); }
void Form1::zyougesayuu_Click() { chooseItem(kMenuItems[menuItemIndex("zyougesayuu")]); }
void Form1::mzyouge_Click() { chooseItem(kMenuItems[menuItemIndex("mzyouge")]); }
void Form1::sayuum_Click() { chooseItem(kMenuItems[menuItemIndex("sayuum")]); }
void Form1::mzyougesayuu_Click() { chooseItem(kMenuItems[menuItemIndex("mzyougesayuu")]); }
void Form1::about_Click() { chooseItem(kMenuItems[menuItemIndex("about")]); }

void Form1::chooseItem(const MenuRow& row)
{
    switch (row.group) {
    case ItemGroup::End:
        endProgram();
        return;
    case ItemGroup::About:
        showAboutBox();
        return;
    case ItemGroup::Colour:
    case ItemGroup::Pen:
    case ItemGroup::Magic:
        writeCheckMarks(row);
        writeState(row);
        return;
    }
}

void Form1::writeCheckMarks(const MenuRow& chosen)
{
    for (std::size_t i = 0; i < kMenuItemCount; ++i)
        if (kMenuItems[i].group == chosen.group)
            item(i)->setChecked(&kMenuItems[i] == &chosen);
}

void Form1::writeState(const MenuRow& chosen)
{
    switch (chosen.group) {
    case ItemGroup::Colour:
        // The rainbow keeps the levels and FillColor until the next stamp
        // block draws new ones.
        if (chosen.value == 0)
            setcolorlevels(state_, *surface_, chosen.levels);
        state_.rainbowon = chosen.value;
        return;
    case ItemGroup::Pen:
        state_.pentype = chosen.value;
        return;
    case ItemGroup::Magic:
        state_.magicmode = chosen.value;
        return;
    case ItemGroup::End:
    case ItemGroup::About:
        return;
    }
}

void Form1::endProgram()
{
    // At once and without a question: every window goes, the About box
    // included, and the event loop returns 0 without taking more events.
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void Form1::showAboutBox()
{
    if (!about_) {
        about_ = new form2(surface_->twipsPerPixel());
        // Qt's own frame would offer minimise and maximise too.
        if (qtDrawsFrames(*this))
            giveOwnTitleBar(*about_);
    } else if (bringsBackByMappingAnew() && !about_->isActiveWindow())
        // Mapped anew below: the same box with the same contents.
        about_->hide();
    // The box offers no minimise button, but the window manager may still
    // minimise it; show() alone would leave it so.
    about_->setWindowState(about_->windowState() & ~Qt::WindowMinimized);
    about_->show();
    about_->raise();
    about_->activateWindow();
}
