// Fuzzes the real main window: Form1 and its SurfaceWidget under Qt's
// offscreen platform, fed pointer events through the window system
// interface (so Qt's own grab and double-click handling run), menu choices
// through the real actions, resizes, minimising, and About box cycles closed
// by OK or by the close box. After each event: at most one About box, and a
// picture that kept every pixel a resize or a minimise could keep; after
// each input, no top-level window left behind.

#include "ByteReader.h"

#include "app/Form1.h"
#include "app/MenuTable.h"
#include "app/form2.h"
#include "services/SurfaceWidget.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Window sizes a resize may ask for, in logical pixels a side: past the
// kept picture's bound (SurfaceWidget::ImageCeilingPerSide; the offscreen
// desktop is smaller).
constexpr int kLargestSide = SurfaceWidget::ImageCeilingPerSide + 904;
constexpr int kMaxEvents = 120;

constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};

[[noreturn]] void fail(const char* rule)
{
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

QString qs(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

int liveAboutBoxes()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<form2*>(w) != nullptr;
    return n;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A point of the main window, given relative to the surface, reaching well
// past its edges (a drag held outside the window).
QPoint windowPoint(ByteReader& in, Form1& form)
{
    const QWidget* surface = form.surface();
    const int x = int(in.u16() % (surface->width() + 601)) - 300;
    const int y = int(in.u16() % (surface->height() + 601)) - 300;
    return surface->mapTo(&form, QPoint(x, y));
}

// Every pixel both pictures show inside the kept picture's bound must be
// the same.
void expectKept(const QImage& before, const QImage& after, const QSize& bound, const char* rule)
{
    const int w = std::min({before.width(), after.width(), bound.width()});
    const int h = std::min({before.height(), after.height(), bound.height()});
    for (int y = 0; y < h; ++y)
        if (std::memcmp(before.constScanLine(y), after.constScanLine(y), std::size_t(w) * 4) != 0)
            fail(rule);
}

void aboutCycle(ByteReader& in, Form1& form, QAction* about)
{
    switch (in.pick(3)) {
    case 0: about->trigger(); break; // opens it, or brings the open one to the front
    case 1:
        if (form2* box = form.aboutBox())
            QTest::mouseClick(box->Command1, Qt::LeftButton);
        break;
    default:
        if (form2* box = form.aboutBox())
            box->windowHandle()->close(); // what the title bar's close box asks for
        break;
    }
    settle();
    if (liveAboutBoxes() > 1)
        fail("two About boxes at once");
}

void runInput(ByteReader& in)
{
    auto* form = new Form1;
    form->show();
    settle();
    QWindow* window = form->windowHandle();
    QAction* about = form->findChild<QAction*>(qs("about"));

    for (int n = 0; n < kMaxEvents && !in.empty(); ++n) {
        const Qt::MouseButton button = kButtons[in.pick(std::size(kButtons))];
        switch (in.pick(8)) {
        case 0: QTest::mousePress(window, button, {}, windowPoint(in, *form)); break;
        case 1:
        case 2: QTest::mouseMove(window, windowPoint(in, *form)); break;
        case 3: QTest::mouseRelease(window, button, {}, windowPoint(in, *form)); break;
        case 4: QTest::mouseDClick(window, button, {}, windowPoint(in, *form)); break;
        case 5: {
            const MenuRow& row = kMenuItems[in.pick(kMenuItemCount)];
            if (row.group == ItemGroup::About)
                aboutCycle(in, *form, about);
            else
                form->findChild<QAction*>(qs(row.name))->trigger();
            break;
        }
        case 6: {
            const QImage before = form->surface()->picture();
            form->resize(in.u16() % (kLargestSide + 1), in.u16() % (kLargestSide + 1));
            settle();
            expectKept(before, form->surface()->picture(), form->surface()->imageBound(), "a resize changed the picture");
            break;
        }
        default: {
            const QImage before = form->surface()->picture();
            form->showMinimized();
            settle();
            form->showNormal();
            settle();
            expectKept(before, form->surface()->picture(), form->surface()->imageBound(), "minimising changed the picture");
            break;
        }
        }
        settle();
    }
    if (form2* box = form->aboutBox())
        box->close();
    delete form;
    settle();
    if (!QApplication::topLevelWidgets().isEmpty())
        fail("a top-level window outlived the main window");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Lives for the whole process and is never destroyed: as a static it
    // would be torn down among libFuzzer's exit handlers, after pieces of Qt
    // it owns. Qt sees the program name only, not the fuzzer's options.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QApplication* app = new QApplication(qtArgc, qtArgv);
    Q_UNUSED(app);
    // Only Qt's critical messages are shown: QTest warns of every event past
    // the window's edge, which the drags mean, and the offscreen platform of
    // every window manager request it ignores, thousands a minute.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    runInput(in);
    return 0;
}
