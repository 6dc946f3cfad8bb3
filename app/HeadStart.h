#pragma once

#include <thread>
#include <vector>

// Work that the first frame waits for but that needs neither the main
// thread nor the window, begun on threads of its own so that it runs while
// the main thread waits on the display server and builds the window. It is
// the work the program does anyway, in the same process, only sooner:
//
// - fontconfig reads its configuration and its font caches. The caption
//   font check and every caption's first layout need them; nothing before
//   them does, and Qt's font database then finds fontconfig ready.
// - The session bus is connected. The menu bar asks it, while it is built,
//   whether a global menu would show the menus instead, and the
//   accessibility bridge asks it whether a screen reader is listening: each
//   waits until the connection is made, which takes longest where the bus
//   is found through the X server (dbus-launch).
// - Qt's image format plugins are loaded. The menu bar's style reads the
//   picture of its overflow button from a file, and Qt loads every image
//   plugin to learn that none of them reads it.
// - The pictures of the program icon are drawn (the window's icon is set
//   while the window is built).
//
// The main thread waits for none of them unless it gets there first. The
// last three start only where the desktop names its session bus: a bus that
// must be launched is launched by a fork, which no thread of ours may race.
class HeadStart {
public:
    // Before the application object: starts reading the font configuration.
    // Sets the locale from the environment first, as the application object
    // will, so that the thread and Qt never change and read it at once.
    HeadStart();
    ~HeadStart();

    HeadStart(const HeadStart&) = delete;
    HeadStart& operator=(const HeadStart&) = delete;

    // Once the application object exists and Qt's start-up messages are no
    // longer held, before the first use of fonts: waits until fontconfig is
    // ready (it is by then), so that it is never loaded twice at once; then
    // starts connecting the session bus, loading the image format plugins
    // and drawing the icon, on threads that reuse the first one's stack and
    // heap.
    void applicationCreated();

    // Waits for every thread; before the application object goes.
    void finish();

private:
    std::thread fonts_;
    std::vector<std::thread> afterApplication_;
};
