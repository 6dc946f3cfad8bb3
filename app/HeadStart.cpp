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
