/* The benchmarks' hand on the mouse: pointer input through XTest, exactly
 * paced, and a stopwatch for a program's first window.
 *
 *   xdrive drag <window> <moves> <interval_us> <path>
 *       Moves the pointer to the path's first point, presses button 1, makes
 *       <moves> more moves along the path, one every <interval_us>
 *       microseconds (0: as fast as the server takes them), and releases.
 *       Positions are relative to <window> (a decimal or 0x id; 0 is the
 *       root). Every move goes to a new position: the server makes no
 *       motion event for a move that goes nowhere.
 *       <path> is one of
 *         loop:W:H:X0:Y0
 *                     a closed curve through the W x H box at (X0, Y0),
 *                     steps of a few pixels, so a long drag keeps crossing
 *                     the box;
 *         grid:C:D:X0:Y0
 *                     C columns of positions D pixels apart, row after row,
 *                     from (X0, Y0): far enough apart that every stamp
 *                     stays a dot of its own and can be counted.
 *       Prints the press position and every move, "x y" a line, relative to
 *       the window, when the drag is done.
 *
 *   xdrive mapwait <program> [args...]
 *       Starts the program and prints the microseconds until the server maps
 *       its first top-level window (override-redirect popups do not count);
 *       then leaves it running and prints its pid on a second line.
 *
 *   xdrive firstframe <program> [args...]
 *       As mapwait, and then waits for the window's first complete frame:
 *       the last time its pixels (or its child windows') change before they
 *       stay unchanged for QUIET_US, seen through DAMAGE. Prints the
 *       microseconds to the map, to that frame, then the pid.
 *
 * Plain C on Xlib and XTest, so the driver itself costs next to nothing
 * while it is measured from outside.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct {
    int x, y;
} Point;

static void die(const char* message)
{
    fprintf(stderr, "xdrive: %s\n", message);
    exit(2);
}

static Point loop_point(int n, int width, int height, int x0, int y0)
{
    /* A Lissajous figure, its step a few pixels whatever the box. */
    const double t = n * 24.0 / (width + height);
    Point p = {x0 + (int)lround(width / 2.0 + (width / 2.0 - 1) * sin(t * 1.0)),
               y0 + (int)lround(height / 2.0 + (height / 2.0 - 1) * sin(t * 1.37 + 0.5))};
    return p;
}

static Point grid_point(int n, int columns, int spacing, int x0, int y0)
{
    Point p = {x0 + (n % columns) * spacing, y0 + (n / columns) * spacing};
    return p;
}

static Point* make_path(const char* spec, int count)
{
    Point* path = calloc((size_t)count, sizeof *path);
    int a, b, c, d;
    if (!path)
        die("out of memory");
    if (sscanf(spec, "loop:%d:%d:%d:%d", &a, &b, &c, &d) == 4) {
        int n = 0, k = 0;
        Point last = {-1, -1};
        while (k < count) {
            Point p = loop_point(n++, a, b, c, d);
            if (p.x != last.x || p.y != last.y)
                path[k++] = last = p;
        }
    } else if (sscanf(spec, "grid:%d:%d:%d:%d", &a, &b, &c, &d) == 4) {
        for (int k = 0; k < count; ++k)
            path[k] = grid_point(k, a, b, c, d);
    } else {
        die("unknown path (loop:W:H:X0:Y0 or grid:C:D:X0:Y0)");
    }
    return path;
}

static void add_us(struct timespec* t, long us)
{
    t->tv_nsec += us * 1000;
    while (t->tv_nsec >= 1000000000L) {
        t->tv_nsec -= 1000000000L;
        ++t->tv_sec;
    }
}

static int drag(int argc, char** argv)
{
    if (argc != 6)
        die("usage: xdrive drag <window> <moves> <interval_us> <path>");
    Display* display = XOpenDisplay(NULL);
    if (!display)
        die("cannot open the display");
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        die("the server has no XTest");

    const Window root = DefaultRootWindow(display);
    Window window = (Window)strtoul(argv[2], NULL, 0);
    if (window == 0)
        window = root;
    const int moves = atoi(argv[3]);
    const long interval = atol(argv[4]);
    Point* path = make_path(argv[5], moves + 1);

    int origin_x = 0, origin_y = 0;
    Window child;
    XTranslateCoordinates(display, window, root, 0, 0, &origin_x, &origin_y, &child);
    const int screen = DefaultScreen(display);

    XTestFakeMotionEvent(display, screen, origin_x + path[0].x, origin_y + path[0].y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);

    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int k = 1; k <= moves; ++k) {
        if (interval > 0) {
            add_us(&next, interval);
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
        }
        XTestFakeMotionEvent(display, screen, origin_x + path[k].x, origin_y + path[k].y, CurrentTime);
        if (interval > 0)
            XFlush(display);
        else if (k % 64 == 0)
            XSync(display, False); /* keeps the request queue short, not the client's */
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);

    for (int k = 0; k <= moves; ++k)
        printf("%d %d\n", path[k].x, path[k].y);
    free(path);
    return 0;
}

static double elapsed_us(const struct timespec* from)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - from->tv_sec) * 1e6 + (now.tv_nsec - from->tv_nsec) / 1e3;
}

/* Starts the program (argv, null-terminated) with its output sent to
   /dev/null, so it cannot hold our caller's pipe open, and without our X
   connection. */
static pid_t start_quietly(Display* display, char** argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        die("fork failed");
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        close(ConnectionNumber(display));
        execvp(argv[0], argv);
        _exit(127);
    }
    return pid;
}

static int mapwait(int argc, char** argv)
{
    if (argc < 3)
        die("usage: xdrive mapwait <program> [args...]");
    Display* display = XOpenDisplay(NULL);
    if (!display)
        die("cannot open the display");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = start_quietly(display, argv + 2);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == MapNotify && !e.xmap.override_redirect)
            break;
    }
    printf("%.0f\n%d\n", elapsed_us(&start), (int)pid);
    XCloseDisplay(display);
    return 0;
}

#define QUIET_US 300000
#define FRAME_LIMIT_US 5000000

/* Damage reports, raw, for window and every window below it. */
static void watch_tree(Display* display, Window window)
{
    XDamageCreate(display, window, XDamageReportRawRectangles);
    Window root, parent, *children = NULL;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned k = 0; k < count; ++k)
            watch_tree(display, children[k]);
        XFree(children);
    }
}

static int firstframe(int argc, char** argv)
{
    if (argc < 3)
        die("usage: xdrive firstframe <program> [args...]");
    Display* display = XOpenDisplay(NULL);
    if (!display)
        die("cannot open the display");
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error))
        die("the server has no DAMAGE");
    int major = 1, minor = 1;
    XDamageQueryVersion(display, &major, &minor);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = start_quietly(display, argv + 2);
    Window window = None;
    while (window == None) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == MapNotify && !e.xmap.override_redirect)
            window = e.xmap.window;
    }
    const double mapped = elapsed_us(&start);
    watch_tree(display, window);
    XSync(display, False);
    double last = mapped;
    for (;;) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == damage_event + XDamageNotify)
                last = elapsed_us(&start);
        }
        const double now = elapsed_us(&start);
        if (now - last >= QUIET_US || now >= FRAME_LIMIT_US)
            break;
        struct pollfd p = {ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, (int)((QUIET_US - (now - last)) / 1000) + 1);
    }
    printf("%.0f\n%.0f\n%d\n", mapped, last, (int)pid);
    XCloseDisplay(display);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "firstframe") == 0)
        return firstframe(argc, argv);
    if (argc >= 2 && strcmp(argv[1], "drag") == 0)
        return drag(argc, argv);
    if (argc >= 2 && strcmp(argv[1], "mapwait") == 0)
        return mapwait(argc, argv);
    die("usage: xdrive drag|mapwait|firstframe ...");
    return 2;
}
