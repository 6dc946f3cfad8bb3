/* The floor of input-to-pixel latency on X11: a plain Xlib window, 800 x 600
 * and black, that fills a 13 x 13 white square at the pointer on every press
 * and every motion with a button held, and sends it at once. No toolkit, no
 * image of its own: one request per event. Nothing on X11 can show a stamp
 * sooner than this.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>

int main(void)
{
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xlib_floor: cannot open the display\n");
        return 2;
    }
    const int screen = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 800, 600, 0, BlackPixel(d, screen),
                                         BlackPixel(d, screen));
    XStoreName(d, w, "xlib floor");
    XSelectInput(d, w, ButtonPressMask | ButtonMotionMask);
    const GC gc = XCreateGC(d, w, 0, NULL);
    XSetForeground(d, gc, WhitePixel(d, screen));
    XMapWindow(d, w);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        int x, y;
        if (e.type == ButtonPress)
            x = e.xbutton.x, y = e.xbutton.y;
        else if (e.type == MotionNotify)
            x = e.xmotion.x, y = e.xmotion.y;
        else
            continue;
        XFillRectangle(d, w, gc, x - 6, y - 6, 13, 13);
        XFlush(d);
    }
}
