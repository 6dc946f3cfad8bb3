#pragma once

#include <QObject>

#include <cstddef>

// What the measuring driver reads about its own process.
namespace figures {

// Resident set size, in KiB (VmRSS of /proc/self/status).
long residentKiB();

// Bytes handed out by malloc and not yet freed (mallinfo2's uordblks).
std::size_t heapInUse();

// Starts counting live QObjects through Qt's object hooks (the ones that
// debugging tools use), from this moment on.
void countQObjects();
// QObjects created since countQObjects() and not yet destroyed.
long liveQObjects();

// Top-level widgets that exist now.
int topLevelWidgets();

} // namespace figures
