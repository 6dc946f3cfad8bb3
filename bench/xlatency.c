/* Input-to-pixel latency on X11: how long after an XTest motion the spot
 * under the pointer changes on the server.
 *
 *   xlatency <window> <moves> <interval_us> grid:C:D:X0:Y0 [seen:<id>] [frames:<file>]
 *
 * Presses button 1 at the grid's first spot of <window> (a decimal or 0x
 * id), then makes <moves> more moves, one every <interval_us> microseconds,
 * each to a fresh spot of the grid (so every move paints pixels that were
 * black), and releases. The grid must keep the spots further apart than the
 * shape the target paints.
 *
 * The first change is seen through the DAMAGE extension on the window that
 * holds the spots (the deepest child under the first spot: the program's
 * drawing surface is a window of its own), reported as raw rectangles, so
 * every drawing request the server runs on it is an event. A report that
 * covers a spot still waiting is confirmed by reading the spot back
 * (GetImage): it must differ from what it held before the drag. The time of
 * the change is when the report reached this process.
 *
 * seen:<id> watches that window instead (the spots are still given in
 * <window>'s coordinates): the output window of a nested compositor, or
 * the root window under a compositing manager, whose pixels are the
 * composited picture, so a change there is the stamp reaching the screen.
 * frames:<file> writes the time of every wake-up that brought a report on
 * the watched window, microseconds after the first move was sent, one a
 * line: the frames the watched window showed.
 *
 * Whole-machine stalls: this process wakes at least every millisecond; a
 * wake-up more than STALL_US late means nothing ran, this tool included, and
 * the span is kept. A move whose wait (send to seen) overlaps such a span is
 * marked stalled; its figure is kept and flagged, so the figures can be
 * given with and without those moves.
 *
 * Prints one line per move: "<latency_us> <stalled 0|1>", the latency -1
 * for a move whose change was never seen (within LOST_US after the last
 * move). Plain C on Xlib, XTest and XDamage.
 */
#define _GNU_SOURCE /* ppoll */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define STALL_US 20000 /* a wake-up this late: the machine stood still */
#define LOST_US 500000 /* after the last move: what is not seen by then never will be */
#define MAX_STALLS 4096

typedef struct {
    int x, y;
} Point;

typedef struct {
    int64_t from, to;
} Span;

static void die(const char* message)
{
    fprintf(stderr, "xlatency: %s\n", message);
    exit(2);
}

static int64_t now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

/* The window under (x, y) of top, as deep as the tree goes. */
static Window deepest_at(Display* d, Window top, int x, int y)
{
    Window at = top, child = None;
    int cx, cy;
    while (XTranslateCoordinates(d, top, at, x, y, &cx, &cy, &child) && child != None)
        at = child;
    return at;
}

static unsigned long pixel_at(Display* d, Window w, int x, int y)
{
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        die("cannot read a spot back");
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

int main(int argc, char** argv)
{
    if (argc < 5)
        die("usage: xlatency <window> <moves> <interval_us> grid:C:D:X0:Y0 [seen:<id>] [frames:<file>]");
    Window seen_given = None;
    FILE* frames = NULL;
    for (int a = 5; a < argc; ++a) {
        if (strncmp(argv[a], "seen:", 5) == 0)
            seen_given = (Window)strtoul(argv[a] + 5, NULL, 0);
        else if (strncmp(argv[a], "frames:", 7) == 0 && !(frames = fopen(argv[a] + 7, "w")))
            die("cannot write the frames file");
        else if (strncmp(argv[a], "seen:", 5) != 0 && strncmp(argv[a], "frames:", 7) != 0)
            die("unknown option");
    }
    const Window top_given = (Window)strtoul(argv[1], NULL, 0);
    const int moves = atoi(argv[2]);
    const int64_t interval = atol(argv[3]);
    int columns, spacing, x0, y0;
    if (sscanf(argv[4], "grid:%d:%d:%d:%d", &columns, &spacing, &x0, &y0) != 4 || columns < 1 || moves < 1
        || interval < 1)
        die("bad arguments");

    Display* d = XOpenDisplay(NULL);
    if (!d)
        die("cannot open the display");
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor))
        die("the server has no XTest");
    int damage_event, damage_error;
    if (!XDamageQueryExtension(d, &damage_event, &damage_error))
        die("the server has no DAMAGE");
    XDamageQueryVersion(d, &major, &minor);

    const Window root = DefaultRootWindow(d);
    const Window top = top_given ? top_given : root;
    Point* spots = calloc((size_t)moves + 1, sizeof *spots);
    unsigned long* before = calloc((size_t)moves + 1, sizeof *before);
    int64_t* sent = calloc((size_t)moves + 1, sizeof *sent);
    int64_t* seen = calloc((size_t)moves + 1, sizeof *seen);
    Span* stalls = calloc(MAX_STALLS, sizeof *stalls);
    if (!spots || !before || !sent || !seen || !stalls)
        die("out of memory");
    for (int k = 0; k <= moves; ++k) {
        spots[k].x = x0 + (k % columns) * spacing;
        spots[k].y = y0 + (k / columns) * spacing;
    }

    /* Spots in the coordinates of the window that shows them. */
    const Window target = seen_given ? seen_given : deepest_at(d, top, spots[0].x, spots[0].y);
    int ox = 0, oy = 0;
    Window child;
    XTranslateCoordinates(d, top, target, 0, 0, &ox, &oy, &child);
    int root_x = 0, root_y = 0;
    XTranslateCoordinates(d, top, root, 0, 0, &root_x, &root_y, &child);
    XWindowAttributes attributes;
    XGetWindowAttributes(d, target, &attributes);
    for (int k = 0; k <= moves; ++k) {
        const int x = spots[k].x + ox, y = spots[k].y + oy;
        if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height)
            die("the grid leaves the window");
    }
    /* What every spot holds before the drag: one read of the whole window. */
    XImage* whole = XGetImage(d, target, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes,
                              ZPixmap);
    if (!whole)
        die("cannot read the window");
    for (int k = 0; k <= moves; ++k)
        before[k] = XGetPixel(whole, spots[k].x + ox, spots[k].y + oy);
    XDestroyImage(whole);

    const Damage damage = XDamageCreate(d, target, XDamageReportRawRectangles);
    const int screen = DefaultScreen(d);
    XTestFakeMotionEvent(d, screen, root_x + spots[0].x, root_y + spots[0].y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    /* The press's own stamp lands and its reports are dropped. */
    struct timespec settle = {0, 300 * 1000 * 1000};
    nanosleep(&settle, NULL);
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }

    const int fd = ConnectionNumber(d);
    int next = 1;         /* the next move to send */
    int oldest = 1;       /* the oldest move not yet seen */
    int stall_count = 0;
    int64_t next_send = now_us() + interval;
    int64_t give_up = 0;
    int64_t first_sent = 0;
    for (;;) {
        int64_t now = now_us();
        if (next <= moves && now >= next_send) {
            XTestFakeMotionEvent(d, screen, root_x + spots[next].x, root_y + spots[next].y, CurrentTime);
            sent[next] = now;
            if (next == 1)
                first_sent = now;
            XFlush(d);
            ++next;
            next_send += interval;
            if (next > moves)
                give_up = now + LOST_US;
        }
        while (oldest <= moves && oldest < next && seen[oldest])
            ++oldest;
        if (next > moves && (oldest > moves || now >= give_up))
            break;

        /* Sleep until the next move is due, at most a millisecond. */
        int64_t wake = now + 1000;
        if (next <= moves && next_send < wake)
            wake = next_send;
        if (!XPending(d)) {
            struct pollfd p = {fd, POLLIN, 0};
            const int64_t wait = wake > now ? wake - now : 0;
            struct timespec timeout = {(time_t)(wait / 1000000), (long)(wait % 1000000) * 1000};
            ppoll(&p, 1, &timeout, NULL);
        }
        const int64_t woke = now_us();
        if (woke - wake > STALL_US && stall_count < MAX_STALLS)
            stalls[stall_count++] = (Span){wake, woke};

        /* Every report that has arrived carries the time of this wake-up;
         * the spots are read back only afterwards. */
        int queued = XEventsQueued(d, QueuedAfterReading);
        XDamageNotifyEvent* reports = calloc((size_t)queued + 1, sizeof *reports);
        int count = 0;
        for (int n = 0; n < queued; ++n) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == damage_event + XDamageNotify)
                reports[count++] = *(XDamageNotifyEvent*)&e;
        }
        if (count && frames && first_sent)
            fprintf(frames, "%lld\n", (long long)(woke - first_sent));
        for (int n = 0; n < count; ++n) {
            const XRectangle area = reports[n].area;
            for (int k = oldest; k < next; ++k) {
                if (seen[k])
                    continue;
                const int x = spots[k].x + ox, y = spots[k].y + oy;
                if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height)
                    continue;
                if (pixel_at(d, target, x, y) != before[k])
                    seen[k] = woke;
            }
        }
        free(reports);
    }

    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XDamageDestroy(d, damage);
    XSync(d, False);
    XCloseDisplay(d);
    if (frames)
        fclose(frames);

    for (int k = 1; k <= moves; ++k) {
        int stalled = 0;
        const int64_t end = seen[k] ? seen[k] : give_up;
        for (int s = 0; s < stall_count; ++s)
            if (stalls[s].from < end && stalls[s].to > sent[k])
                stalled = 1;
        printf("%lld %d\n", seen[k] ? (long long)(seen[k] - sent[k]) : -1LL, stalled);
    }
    return 0;
}
