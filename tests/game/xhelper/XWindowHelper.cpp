// A small X11 client for the program test: waits for a top-level window with
// a given title, reads one pixel of it, and asks it to close the way a
// window manager does when its close box is clicked (a WM_DELETE_WINDOW
// client message).
//
// usage: gh3_xwindow TITLE SECONDS FX FY [keep]
//   Waits up to SECONDS for a viewable window titled TITLE, then samples the
//   pixel at (FX x width, FY x height) of its contents until it stops being
//   black or the time is up, prints "pixel R G B" (0-255 each), sends the
//   close request and prints "closed". With "keep" the window is left open.
//
// usage: gh3_xwindow --cursor
//   Prints "cursor shown" or "cursor hidden": whether the cursor the X server
//   shows where the pointer is has a pixel that is not wholly transparent (a
//   program that hides its cursor gives its window an empty one).
// Exit status: 0 done, 2 no such window in time, 3 no display, 4 bad usage,
// 5 no XFixes extension.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

bool HasTitle(Display* d, Window w, const char* title)
{
    char* name = nullptr;
    bool match = false;
    if (XFetchName(d, w, &name) && name) {
        match = std::strcmp(name, title) == 0;
        XFree(name);
    }
    if (match) return true;
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        match = std::string(reinterpret_cast<char*>(data), count) == title;
        XFree(data);
    }
    return match;
}

Window FindWindow(Display* d, Window w, const char* title)
{
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && HasTitle(d, w, title)) return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) found = FindWindow(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

int ErrorHandler(Display*, XErrorEvent*) { return 0; }  // windows may vanish while we look

// The channel's value scaled to 0-255.
unsigned Channel(unsigned long pixel, unsigned long mask)
{
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    unsigned long max = mask >> shift;
    return unsigned(((pixel & mask) >> shift) * 255 / max);
}

// Whether the cursor shown at the pointer has a visible pixel.
int PrintCursor()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 3;
    }
    int event = 0, error = 0;
    XFixesCursorImage* image = XFixesQueryExtension(d, &event, &error) ? XFixesGetCursorImage(d) : nullptr;
    if (!image) {
        XCloseDisplay(d);
        std::fprintf(stderr, "no XFixes\n");
        return 5;
    }
    bool shown = false;
    const unsigned long count = static_cast<unsigned long>(image->width) * image->height;
    for (unsigned long i = 0; i < count && !shown; ++i)
        shown = (image->pixels[i] >> 24) != 0;  // ARGB, one pixel to a long
    std::printf("cursor %s at %d %d\n", shown ? "shown" : "hidden", int(image->x), int(image->y));
    XFree(image);
    XCloseDisplay(d);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--cursor") == 0) return PrintCursor();
    const bool keep = argc == 6 && std::strcmp(argv[5], "keep") == 0;
    if (argc != 5 && !keep) {
        std::fprintf(stderr, "usage: %s TITLE SECONDS FX FY [keep] | --cursor\n", argv[0]);
        return 4;
    }
    const char* title = argv[1];
    double seconds = std::atof(argv[2]);
    double fx = std::atof(argv[3]), fy = std::atof(argv[4]);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 3;
    }
    XSetErrorHandler(ErrorHandler);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);

    Window w = 0;
    while (!(w = FindWindow(d, DefaultRootWindow(d), title))) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::printf("no window\n");
            return 2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    unsigned r = 0, g = 0, b = 0;
    do {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a)) break;
        int x = int(a.width * fx), y = int(a.height * fy);
        XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            unsigned long pixel = XGetPixel(image, 0, 0);
            r = Channel(pixel, a.visual->red_mask);
            g = Channel(pixel, a.visual->green_mask);
            b = Channel(pixel, a.visual->blue_mask);
            XDestroyImage(image);
        }
        if (r || g || b) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    std::printf("pixel %u %u %u\n", r, g, b);
    if (keep) {
        XCloseDisplay(d);
        return 0;
    }

    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    std::printf("closed\n");
    return 0;
}
