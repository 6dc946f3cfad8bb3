#include "app/HeadStart.h"

#include "app/ProgramIcon.h"

#include <QDBusConnection>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

#include <clocale>

HeadStart::HeadStart()
{
    // fontconfig reads decimal numbers in its files with the locale's
    // decimal point; the application object sets the same locale again.
    std::setlocale(LC_ALL, "");
    fonts_ = std::thread([] { FcInit(); });
}

HeadStart::~HeadStart()
{
    finish();
}

void HeadStart::applicationCreated()
{
    if (!fonts_.joinable())
        return;
    fonts_.join();
    // Without a bus address, libdbus launches a bus (dbus-launch) by forking
    // from Qt's bus thread, and a fork while other threads allocate can leave
    // the child waiting on an allocator lock no thread of its own will ever
    // release (under AddressSanitizer the window then never came). There the
    // program goes on as it always did, with no threads of its own.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The bus thread mostly waits for the bus daemon; the other loads
    // libraries, then draws.
    afterApplication_.emplace_back([] { QDBusConnection::sessionBus(); });
    afterApplication_.emplace_back([] {
        QImageReader::supportedImageFormats();
        prepareProgramIconPictures();
    });
}

void HeadStart::finish()
{
    if (fonts_.joinable())
        fonts_.join();
    for (std::thread& thread : afterApplication_)
        if (thread.joinable())
            thread.join();
}
