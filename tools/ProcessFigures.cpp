#include "ProcessFigures.h"

#include <QApplication>
#include <QWidget>

#include <atomic>
#include <fstream>
#include <malloc.h>
#include <string>

// Qt's hook table, exported by QtCore for debugging tools: slot 3 is called
// with every QObject constructed, slot 4 with every QObject destroyed.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace figures {

namespace {

constexpr int AddQObjectHook = 3;
constexpr int RemoveQObjectHook = 4;

std::atomic<long> live{0};

void added(QObject*)
{
    ++live;
}

void removed(QObject*)
{
    --live;
}

} // namespace

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void countQObjects()
{
    live = 0;
    qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&added);
    qtHookData[RemoveQObjectHook] = reinterpret_cast<quintptr>(&removed);
}

long liveQObjects()
{
    return live;
}

int topLevelWidgets()
{
    return int(QApplication::topLevelWidgets().size());
}

} // namespace figures
