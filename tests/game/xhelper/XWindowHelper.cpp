// A small X11 client for the tests that play the game under Xvfb: it finds
// the game's window, reads its pixels, asks it to close the way a window
// manager does, and does the scripts' looks at the window (a shot, a crop of
// it, a count of the pixels that differ from a picture kept before) and
// their loops of looks in this one process, instead of a program or three
// per look.
//
// usage: gh3_xwindow TITLE SECONDS FX FY [keep [PID]]
//   Waits up to SECONDS for a viewable window titled TITLE, then samples the
//   pixel at (FX x width, FY x height) of its contents until it stops being
//   black or the time is up, prints "pixel R G B" (0-255 each), sends the
//   close request and prints "closed". With "keep" the window is left open;
//   with a PID too, that process is stopped (SIGSTOP) the moment the pixel
//   is lit, so that a script can look at what the window showed first
//   however long its next steps take on a busy machine (the script lets it
//   go on with SIGCONT).
//
// usage: gh3_xwindow --cursor
//   Prints "cursor shown" or "cursor hidden": whether the cursor the X server
//   shows where the pointer is has a pixel that is not wholly transparent (a
//   program that hides its cursor gives its window an empty one).
//
// The looks. WIN is a window id (decimal or 0x hex), "root", or
// "film:FILE": a window made of pictures on disk, for testing the looks
// themselves with no X server. FILE has lines "SECONDS PICTURE" (blank
// lines and lines led by '#' skipped; PICTURE a file as below, its path
// relative to FILE's folder unless it starts with '/'): each picture is
// shown from its time until the next one's, nothing before the first. The
// film's clock is virtual: it starts at 0 when the helper starts and each
// look moves it on by the 0.1 s a look takes (a tap of `until`'s KEY by its
// 0.3 s, tapping nothing), and nothing sleeps; so the verdicts of the rules
// below on a film are the same however busy the machine is. A window's
// picture is its contents as the screen shows them (clipped to the screen).
// CROP is "WxH+X+Y" of the picture scaled to 640 x 480 (nearest pixel); a
// picture NAME is kept as NAME.png as shot and NAME.ppm (binary, 8 bits) at
// 640 x 480 (the root's at the screen's size); NAME "-" keeps nothing. Two
// pictures "differ" in the pixels where some channel differs by more than
// the fuzz (5 %, of 255); a picture shows "one colour" when the mean over
// its channels of their standard deviation (0..1) is 0.02 or less. Looks
// are 0.1 s apart.
//
//   grab WIN NAME            keeps the picture now.
//   shoot WIN NAME [RECT] [dark]
//       Looks until the picture is still: every look of the last second or
//       more agrees with the latest but for one pixel in 200 (the root: 50),
//       RECT ("x0,y0 x1,y1" of the picture, corners included; more such
//       pairs led by "rectangle" for more rectangles) left out, and
//       it shows more than one colour; a window's picture that is mostly
//       black (97 pixels in 100) is still only with "dark". With RECT, the
//       whole picture also changed at ten looks or more over those looks,
//       or at none: the steps of a fade can agree outside RECT. Keeps it as
//       NAME. Gives 1 when it never stills in SECONDS (GH3_LOOK_SECONDS, else
//       180), the last look kept as NAME.png.
//   until WIN CROP REF TEST LIMIT NAME SECONDS [KEY]
//       Looks until the part CROP differs from the picture REF in more than
//       LIMIT pixels ("moves"), so in a picture of more than one colour
//       ("differs"), so with the part of more than one colour
//       ("differs-part"), or in LIMIT pixels or fewer ("matches"), and keeps
//       that picture as NAME; gives 1 when SECONDS pass first (the last look
//       kept as NAME.png).
//       With KEY it taps KEY (0.3 s down, with xdotool) and looks five
//       times before the next tap.
//   quiet WIN CROP REF LIMIT NAME SECONDS
//       0 when for SECONDS the part CROP never differed from REF in more
//       than LIMIT pixels (in a picture of more than one colour); else 1,
//       the picture that showed the change kept as NAME.
//   still WIN CROP NAME SECONDS
//       Looks until every look of the part CROP over a second or more agrees
//       with the latest but for 20 pixels, in a window's picture of more
//       than one colour that is not mostly black, and keeps that part as the
//       picture NAME (.png); gives 1 when SECONDS pass first.
//   sees WIN CROP NAME TRIES COLOUR...
//       Looks (TRIES times at most) until the part CROP holds more than 60
//       pixels within 8 % of one of the COLOURs ("#RRGGBB", near as a fuzzy
//       colour match measures it: the distance over the three channels at
//       most the fuzz times the root of 3); keeps that picture as NAME.
//   bright WIN CROP NAME TRIES above|below LEVEL [r|g|b]
//       Looks (TRIES times at most) until the channel's mean (red when not
//       given) over the part CROP, 0..255, is above (below) LEVEL; keeps it
//       as NAME.
//   means WIN CROP     prints the means of the red, green and blue channels
//                      over the part CROP now (0..1 each).
// For the root, CROP is of the screen as it is.
// The pictures on disk:
//   count A B [FUZZ]   prints how many pixels of A and B differ (FUZZ in
//                      percent, 5 when left out); gives 1 when their sizes
//                      differ.
//   onecolour FILE     prints 1 when FILE shows more than one colour, else 0.
//   deviation FILE     prints the mean over its channels of their standard
//                      deviation (0..1).
//   mean FILE          prints the mean of its channels' means (0..1).
//   scale FILE OUT     writes FILE scaled to 640 x 480 as OUT.
//   crop FILE CROP OUT writes the part CROP of FILE as OUT.
//   near FILE CROP FUZZ COLOUR...  prints how many pixels of the part CROP
//                      are within FUZZ percent of one of the COLOURs.
// Files are .png or binary .ppm (P6, 8 bits), told by their bytes when read
// and by their ending when written.
//
// The waits (for the window of the first form and the looks' loops) end at
// their own limit or at the test's deadline, whichever comes first:
// GH3_DEADLINE, when set, is that time in seconds since the epoch (as
// `date +%s` counts). A wait that stops without what it waited for prints
// one line on stderr, "gh3_xwindow: stopped waiting for WHAT after S s:
// WHY": WHAT is the subcommand, WIN and NAME and what it looked for (the
// title for the first form), WHY its own limit, the test's deadline, no
// window (at the last look), no display or the film not read. (`quiet`
// reaching its time is what it waits for; cut short by the deadline it gives
// 1.) With GH3_WAIT_LOG naming a file, each wait appends "waiting for WHAT"
// to it as it begins and "done waiting for WHAT after S s", or the line
// above, as it ends: what a script was waiting for when it was killed.
// Exit status: 0 done, 1 not found in time, 2 no such window in time, 3 no
// display, 4 bad usage, 5 no XFixes extension, 6 a file (or film) not read
// or written.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <malloc.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// The clock of the looks, the test's deadline and what is waited for.

// The looks' clock: the steady clock, or while the helper looks at a film a
// virtual one (its milliseconds here) that starts at 0 and that only the
// looks move on, by the 0.1 s a look takes; nothing sleeps then.
long long filmMILLIS = -1;

Clock::time_point Now()
{
    return filmMILLIS < 0 ? Clock::now() : Clock::time_point(std::chrono::milliseconds(filmMILLIS));
}

// Lets `ms` pass: sleeps, or moves a film's clock on.
void Pass(long long ms)
{
    if (filmMILLIS >= 0)
        filmMILLIS += ms;
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The test's deadline: GH3_DEADLINE, seconds since the epoch of the system
// clock (as `date +%s` counts them), shared by every run of the helper in a
// test; 0 when not set.
double Deadline()
{
    static const double deadline = [] {
        const char* text = std::getenv("GH3_DEADLINE");
        char* end = nullptr;
        const double d = text ? std::strtod(text, &end) : 0;
        return text && end != text && *end == 0 && d > 0 ? d : 0.0;
    }();
    return deadline;
}

bool DeadlinePassed()
{
    return Deadline() > 0 && WallSeconds() >= Deadline();
}

// Paces a loop of looks 0.1 s apart for `seconds` (and `looks` looks at
// most, when given), ended early by the test's deadline; the first look is
// always taken.
class Pace {
public:
    explicit Pace(double seconds, long looks = -1)
        : seconds_(seconds), looks_(looks),
          end_(Now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)))
    {
    }
    // Waits for the next look's time; false once the time is up.
    bool Next()
    {
        if (taken_ > 0) {
            if (looks_ >= 0 && taken_ >= looks_) return Stop("its own limit (" + std::to_string(looks_) + " looks)");
            if (filmMILLIS >= 0) {
                Pass(100);
            } else {
                next_ += std::chrono::milliseconds(100);
                const auto now = Clock::now();
                if (next_ < now) next_ = now;
                std::this_thread::sleep_until(next_);
            }
            if (Now() >= end_) return Stop("its own limit (" + Number(seconds_) + " s)");
            if (DeadlinePassed()) return Stop("the test's deadline");
        } else {
            next_ = Clock::now();
        }
        ++taken_;
        return true;
    }
    // Why the last Next gave false.
    const std::string& Why() const { return why_; }

    static std::string Number(double seconds)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", seconds);
        return text;
    }

private:
    bool Stop(std::string why)
    {
        why_ = std::move(why);
        return false;
    }
    double seconds_;
    long looks_;
    Clock::time_point end_, next_;
    long taken_ = 0;
    std::string why_;
};

// A wait of the helper's, told as it begins and ends to the file
// GH3_WAIT_LOG when that is set (the test shows its last lines when its own
// time limit kills the script); a wait that stops without what it waited for
// says so in one line on stderr: what it waited for and why it stopped.
class Wait {
public:
    explicit Wait(std::string what) : what_(std::move(what)), start_(Clock::now()) { Log("waiting for " + what_); }
    // It saw what it waited for.
    void Done() { Log("done waiting for " + what_ + " after " + Elapsed()); }
    // It stopped without: the status given back.
    int Stopped(const std::string& why, int status)
    {
        const std::string line = "gh3_xwindow: stopped waiting for " + what_ + " after " + Elapsed() + ": " + why;
        std::fprintf(stderr, "%s\n", line.c_str());
        Log(line);
        return status;
    }

private:
    // The time waited, on the looks' clock (a film's starts at 0 as it opens).
    std::string Elapsed() const
    {
        const double seconds =
            filmMILLIS >= 0 ? double(filmMILLIS) / 1000 : std::chrono::duration<double>(Clock::now() - start_).count();
        return Pace::Number(seconds) + " s";
    }
    static void Log(const std::string& line)
    {
        const char* path = std::getenv("GH3_WAIT_LOG");
        if (!path || !*path) return;
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
    std::string what_;
    Clock::time_point start_;
};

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

int ErrorHandler(Display*, XErrorEvent*)
{
    return 0;
}  // windows may vanish while we look

// The channel's value scaled to 0-255.
unsigned Channel(unsigned long pixel, unsigned long mask)
{
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    unsigned long max = mask >> shift;
    return unsigned(((pixel & mask) >> shift) * 255 / max);
}

// Opens the display named by DISPLAY. One that refuses a connection for a
// moment (a virtual server resetting as its last client, a game just killed,
// goes away) is asked again for up to five seconds, within the test's
// deadline; with no display named, the answer is at once.
Display* OpenDisplay()
{
    Display* d = XOpenDisplay(nullptr);
    const char* name = std::getenv("DISPLAY");
    for (int tries = 0; !d && name && *name && tries < 50 && !DeadlinePassed(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        d = XOpenDisplay(nullptr);
    }
    return d;
}

// Whether the cursor shown at the pointer has a visible pixel.
int PrintCursor()
{
    Display* d = OpenDisplay();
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

// The first form: wait for the window, read a pixel, close it (or keep it).
int WaitForWindow(int argc, char** argv)
{
    const bool keep = (argc == 6 || argc == 7) && std::strcmp(argv[5], "keep") == 0;
    long stopPid = 0;
    if (argc == 7) {
        char* end = nullptr;
        stopPid = std::strtol(argv[6], &end, 10);
        if (*end || stopPid <= 0) stopPid = -1;
    }
    if ((argc != 5 && !keep) || stopPid < 0) {
        std::fprintf(stderr, "usage: %s TITLE SECONDS FX FY [keep [PID]] | --cursor | LOOK...\n", argv[0]);
        return 4;
    }
    const char* title = argv[1];
    double seconds = std::atof(argv[2]);
    double fx = std::atof(argv[3]), fy = std::atof(argv[4]);
    Wait wait(std::string("a window titled '") + title + "'");
    Display* d = OpenDisplay();
    if (!d) return wait.Stopped("no display", 3);
    XSetErrorHandler(ErrorHandler);
    Pace pace(seconds);

    Window w = 0;
    while (pace.Next())
        if ((w = FindWindow(d, DefaultRootWindow(d), title))) break;
    if (!w) {
        std::printf("no window\n");
        return wait.Stopped("no window by " + pace.Why(), 2);
    }

    // Then its pixel, until it is not black (the same time limit).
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
    } while (pace.Next());
    if (stopPid && (r || g || b) && kill(pid_t(stopPid), SIGSTOP) != 0)
        std::fprintf(stderr, "gh3_xwindow: cannot stop process %ld: %s\n", stopPid, std::strerror(errno));
    if (pace.Why() == "the test's deadline")
        wait.Stopped("its pixel still black at the test's deadline", 0);
    else
        wait.Done();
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

// ---------------------------------------------------------------------------
// Pictures: 8-bit RGB, rows top to bottom.

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Empty() const { return width <= 0 || height <= 0; }
    const unsigned char* At(int x, int y) const { return &rgb[(std::size_t(y) * std::size_t(width) + x) * 3]; }
    unsigned char* At(int x, int y) { return &rgb[(std::size_t(y) * std::size_t(width) + x) * 3]; }
};

Picture Blank(int width, int height)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.assign(std::size_t(width) * std::size_t(height) * 3, 0);
    return p;
}

// Nearest-pixel scaling: destination column x takes source column
// floor((x + 0.5) * sourceWidth / width), and rows alike; the same picture
// as a point-filtered resize to exactly that size.
Picture Scale(const Picture& from, int width, int height)
{
    if (from.width == width && from.height == height) return from;
    Picture to = Blank(width, height);
    if (from.Empty()) return to;
    std::vector<int> columns(width);
    for (int x = 0; x < width; ++x)
        columns[x] = std::min(from.width - 1, int((x + 0.5) * double(from.width) / double(width)));
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(from.height - 1, int((y + 0.5) * double(from.height) / double(height)));
        unsigned char* out = to.At(0, y);
        for (int x = 0; x < width; ++x, out += 3) std::memcpy(out, from.At(columns[x], sy), 3);
    }
    return to;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// "WxH+X+Y"; false when the text is not one.
bool ParseCrop(const char* text, Rect& r)
{
    char tail = 0;
    return std::sscanf(text, "%dx%d+%d+%d%c", &r.width, &r.height, &r.x, &r.y, &tail) == 4 && r.width > 0 &&
           r.height > 0 && r.x >= 0 && r.y >= 0;
}

// The part `r` of the picture, cut at its edges (empty when it lies outside).
Picture Crop(const Picture& from, Rect r)
{
    const int right = std::min(from.width, r.x + r.width), bottom = std::min(from.height, r.y + r.height);
    if (r.x >= right || r.y >= bottom) return {};
    Picture to = Blank(right - r.x, bottom - r.y);
    for (int y = 0; y < to.height; ++y) std::memcpy(to.At(0, y), from.At(r.x, r.y + y), std::size_t(to.width) * 3);
    return to;
}

// The rectangles "x0,y0 x1,y1" (corners included; more of them apart, each
// after the first led by "rectangle" as a drawing's primitives are) painted
// black; false when the text is not such a list.
bool Blacken(Picture& p, const char* text)
{
    std::vector<int> corners;
    const char* at = text;
    for (;;) {
        while (*at == ' ') ++at;
        if (!*at) break;
        if (std::strncmp(at, "rectangle", 9) == 0) {
            at += 9;
            continue;
        }
        int x, y, used = 0;
        if (std::sscanf(at, "%d,%d%n", &x, &y, &used) != 2 || (at[used] && at[used] != ' ')) return false;
        corners.insert(corners.end(), {x, y});
        at += used;
    }
    if (corners.empty() || corners.size() % 4) return false;
    for (std::size_t i = 0; i < corners.size(); i += 4) {
        int x0 = corners[i], y0 = corners[i + 1], x1 = corners[i + 2], y1 = corners[i + 3];
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, p.width - 1), y1 = std::min(y1, p.height - 1);
        for (int y = y0; y <= y1; ++y)
            if (x0 <= x1) std::memset(p.At(x0, y), 0, std::size_t(x1 - x0 + 1) * 3);
    }
    return true;
}

constexpr long kIncomparable = -1;

// Pixels where some channel differs by more than `fuzz` (a fraction of
// full scale), reckoned at 16 bits a channel as the scripts' limits were
// tuned with; kIncomparable when the sizes differ.
long CountDiffering(const Picture& a, const Picture& b, double fuzz)
{
    if (a.width != b.width || a.height != b.height) return kIncomparable;
    const double limit = fuzz * 65535.0;
    int step = 0;  // the smallest 8-bit difference that counts
    while (step < 256 && step * 257.0 <= limit) ++step;
    long n = 0;
    const std::size_t count = std::size_t(a.width) * std::size_t(a.height);
    const unsigned char *p = a.rgb.data(), *q = b.rgb.data();
    for (std::size_t i = 0; i < count; ++i, p += 3, q += 3)
        n += (std::abs(p[0] - q[0]) >= step || std::abs(p[1] - q[1]) >= step || std::abs(p[2] - q[2]) >= step) ? 1 : 0;
    return n;
}

// The mean over the three channels of each channel's standard deviation,
// 0..1 of full scale.
double Deviation(const Picture& p)
{
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    if (!count) return 0;
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
        unsigned long long s = 0, s2 = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned v = p.rgb[i * 3 + c];
            s += v;
            s2 += v * v;
        }
        const double mean = double(s) / double(count);
        sum += std::sqrt(std::max(0.0, double(s2) / double(count) - mean * mean)) / 255.0;
    }
    return sum / 3.0;
}

bool OneColour(const Picture& p)
{
    return !(Deviation(p) > 0.02);
}

// 97 pixels in 100 (or more) with no channel above 24: a frame of an iris
// that has only begun to open. (The darkest screens the tests shoot, the
// engine's logo and the night sky, are about nine in ten.)
bool MostlyBlack(const Picture& p)
{
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    std::size_t dark = 0;
    for (std::size_t i = 0; i < count; ++i)
        dark += (p.rgb[i * 3] <= 24 && p.rgb[i * 3 + 1] <= 24 && p.rgb[i * 3 + 2] <= 24) ? 1 : 0;
    return count && dark * 100 >= count * 97;
}

// "#RRGGBB" as three channels; false when it is not one.
bool ParseColour(const char* text, unsigned char rgb[3])
{
    unsigned v = 0;
    char tail = 0;
    if (std::strlen(text) != 7 || std::sscanf(text, "#%6x%c", &v, &tail) != 1) return false;
    rgb[0] = (v >> 16) & 0xFF, rgb[1] = (v >> 8) & 0xFF, rgb[2] = v & 0xFF;
    return true;
}

// Pixels within `fuzz` of one of `colours`: the distance over the three
// channels (16 bits each) at most the fuzz times the root of 3, as a fuzzy
// colour match reckons it.
long CountNear(const Picture& p, const std::vector<std::array<unsigned char, 3>>& colours, double fuzz)
{
    const double limit = 3.0 * (fuzz * 65535.0) * (fuzz * 65535.0);
    long n = 0;
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* px = &p.rgb[i * 3];
        for (const auto& c : colours) {
            double d = 0;
            for (int k = 0; k < 3; ++k) {
                const double v = (double(px[k]) - double(c[k])) * 257.0;
                d += v * v;
            }
            if (d <= limit) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// ---------------------------------------------------------------------------
// Files.

bool EndsWith(const std::string& s, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool WritePPM(const std::string& path, const Picture& p)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
    const bool ok = std::fwrite(p.rgb.data(), 1, p.rgb.size(), f) == p.rgb.size();
    return std::fclose(f) == 0 && ok;
}

bool WritePNG(const std::string& path, const Picture& p)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_compression_level(png, 3);
        png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < p.height; ++y) png_write_row(png, p.At(0, y));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::fclose(f) == 0 && ok;
}

bool WritePicture(const std::string& path, const Picture& p)
{
    return EndsWith(path, ".ppm") ? WritePPM(path, p) : WritePNG(path, p);
}

constexpr int kMaxSide = 16384;

// A binary PPM, 8 bits; empty when the bytes are not one.
Picture ReadPPM(FILE* f)
{
    Picture p;
    int w = 0, h = 0, max = 0;
    if (std::fscanf(f, "P6 %d %d %d", &w, &h, &max) != 3 || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        max != 255)
        return p;
    std::fgetc(f);  // the one white-space character before the pixels
    Picture read = Blank(w, h);
    if (std::fread(read.rgb.data(), 1, read.rgb.size(), f) != read.rgb.size()) return p;
    return read;
}

// Any PNG, as 8-bit RGB (a palette, grey and 16 bits expanded or cut; alpha
// dropped).
Picture ReadPNG(FILE* f)
{
    Picture p;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_info(png, info);
        const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
        const int type = png_get_color_type(png, info);
        if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) {
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_strip_alpha(png);
            if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
            png_set_interlace_handling(png);
            png_read_update_info(png, info);
            if (png_get_rowbytes(png, info) == std::size_t(w) * 3) {
                Picture read = Blank(int(w), int(h));
                std::vector<png_bytep> rows(h);
                for (png_uint_32 y = 0; y < h; ++y) rows[y] = read.At(0, int(y));
                png_read_image(png, rows.data());
                p = std::move(read);
            }
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return p;
}

Picture ReadPicture(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    unsigned char magic[8] = {};
    const std::size_t n = std::fread(magic, 1, sizeof magic, f);
    std::rewind(f);
    Picture p;
    if (n == 8 && !png_sig_cmp(magic, 0, 8))
        p = ReadPNG(f);
    else if (n >= 2 && magic[0] == 'P' && magic[1] == '6')
        p = ReadPPM(f);
    std::fclose(f);
    return p;
}

// ---------------------------------------------------------------------------
// The screen.

// A film: pictures, each shown from its time (milliseconds of the virtual
// clock) until the next one's.
struct Film {
    std::vector<std::pair<long long, std::shared_ptr<const Picture>>> frames;  // in time order
};

// Reads the film FILE: lines "SECONDS PICTURE" (blank lines and lines led
// by '#' skipped), the picture's path relative to FILE's folder unless it
// starts with '/'; false when a line or a picture is not read.
bool ReadFilm(const std::string& path, Film& film)
{
    std::ifstream in(path);
    if (!in) return false;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::map<std::string, std::shared_ptr<const Picture>> read;  // a picture shown again is read once
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        char* end = nullptr;
        const double seconds = std::strtod(line.c_str() + first, &end);
        const std::size_t name = line.find_first_not_of(" \t", std::size_t(end - line.c_str()));
        if (end == line.c_str() + first || seconds < 0 || name == std::string::npos ||
            name == std::size_t(end - line.c_str()))
            return false;
        std::string picturePath = line.substr(name);
        while (!picturePath.empty() && (picturePath.back() == ' ' || picturePath.back() == '\r'))
            picturePath.pop_back();
        if (picturePath[0] != '/') picturePath = folder + picturePath;
        auto [at, added] = read.try_emplace(picturePath);
        if (added) at->second = std::make_shared<const Picture>(ReadPicture(picturePath));
        if (at->second->Empty()) return false;
        film.frames.emplace_back(std::llround(seconds * 1000), at->second);
    }
    std::stable_sort(film.frames.begin(), film.frames.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return !film.frames.empty();
}

// What the looks look at: a window of the X server (or its root), or a
// film, a window of pictures on disk whose clock is virtual.
struct Screen {
    Display* display = nullptr;
    Window window = 0;
    bool root = false;
    bool filmed = false;
    Film film;
};

// Opens WIN, "film:FILE" too: 0, else 3 (no display) or 6 (the film not
// read).
int OpenScreen(const char* which, Screen& s)
{
    if (std::strncmp(which, "film:", 5) == 0) {
        // A film's looks follow each other without a pause, each making and
        // dropping pictures of a megabyte: kept in the heap rather than
        // mapped and unmapped each time, their pages are not cleared again
        // and again (a look takes a seventh of the time). A window's looks
        // are paced, and left as they were.
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        if (!ReadFilm(which + 5, s.film)) return 6;
        s.filmed = true;
        filmMILLIS = 0;
        return 0;
    }
    s.display = OpenDisplay();
    if (!s.display) return 3;
    XSetErrorHandler(ErrorHandler);
    s.root = std::strcmp(which, "root") == 0;
    s.window = s.root ? DefaultRootWindow(s.display) : Window(std::strtoul(which, nullptr, 0));
    return 0;
}

// Why a screen did not open, for its status.
const char* NotOpened(int status)
{
    return status == 3 ? "no display" : "the film not read";
}

// The picture the film shows now; empty before its first.
Picture FilmShot(const Film& film)
{
    const Picture* shown = nullptr;
    for (const auto& [at, picture] : film.frames)
        if (at <= filmMILLIS) shown = picture.get();
    return shown ? *shown : Picture{};
}

// The window's contents as the screen shows them: the part of it that lies
// on the screen; empty when it cannot be read.
Picture Shot(const Screen& s)
{
    if (s.filmed) return FilmShot(s.film);
    Picture p;
    XWindowAttributes a;
    if (!s.window || !XGetWindowAttributes(s.display, s.window, &a) || a.map_state != IsViewable) return p;
    int left = 0, top = 0;
    Window child;
    if (!s.root) XTranslateCoordinates(s.display, s.window, a.root, 0, 0, &left, &top, &child);
    XWindowAttributes screen;
    if (!XGetWindowAttributes(s.display, a.root, &screen)) return p;
    const int x0 = std::max(0, -left), y0 = std::max(0, -top);
    const int x1 = std::min(a.width, screen.width - left), y1 = std::min(a.height, screen.height - top);
    if (x0 >= x1 || y0 >= y1) return p;
    XImage* image = XGetImage(s.display, s.window, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0), AllPlanes, ZPixmap);
    if (!image) return p;
    p = Blank(x1 - x0, y1 - y0);
    const unsigned long rm = a.visual->red_mask, gm = a.visual->green_mask, bm = a.visual->blue_mask;
    const bool direct =
        image->bits_per_pixel == 32 && rm == 0xFF0000 && gm == 0xFF00 && bm == 0xFF && image->byte_order == LSBFirst;
    for (int y = 0; y < p.height; ++y) {
        unsigned char* out = p.At(0, y);
        if (direct) {
            const unsigned char* in =
                reinterpret_cast<unsigned char*>(image->data) + std::size_t(y) * image->bytes_per_line;
            for (int x = 0; x < p.width; ++x, in += 4, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
        } else {
            for (int x = 0; x < p.width; ++x, out += 3) {
                const unsigned long px = XGetPixel(image, x, y);
                out[0] = (unsigned char)Channel(px, rm), out[1] = (unsigned char)Channel(px, gm);
                out[2] = (unsigned char)Channel(px, bm);
            }
        }
    }
    XDestroyImage(image);
    return p;
}

// Keeps the shot as NAME.png and NAME.ppm (at 640 x 480, or as it is).
bool Keep(const Picture& shot, const std::string& name, bool whole)
{
    if (name == "-") return true;  // looked at, not kept
    return WritePNG(name + ".png", shot) && WritePPM(name + ".ppm", whole ? shot : Scale(shot, 640, 480));
}

double Seconds(const char* text)
{
    char* end = nullptr;
    const double s = std::strtod(text, &end);
    return end != text && *end == 0 && s > 0 ? s : -1;
}

long Number(const char* text)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end != text && *end == 0 ? n : -1;
}

// The part CROP of the shot at 640 x 480 (of the root's as it is).
Picture Part(const Screen& s, const Picture& shot, const Rect& crop)
{
    return Crop(s.root ? shot : Scale(shot, 640, 480), crop);
}

// Runs xdotool with the arguments; true when it ran and succeeded.
bool Xdotool(const char* action, const char* key)
{
    const char* argv[] = {"xdotool", action, key, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A look kept for the still rule: when it was taken, what it showed, and
// how many looks so far showed a whole picture that changed since the look
// before.
struct Look {
    Clock::time_point at;
    Picture picture;
    long changes = 0;
};

// Where the still rule leaves a part of the picture out, the looks over
// which the rest stood must show the whole picture changing this many times
// or never. A fade or a room's opening iris brightens the picture in some
// sixteen steps; a step changes the part left out (the iris grows there)
// while the rest, still black or dim, can differ from the step before in
// fewer pixels than the rule allows: a game slowed to a step a quarter of a
// second holds such a run for a second. A room's frame whose left-out part
// moves changes at nearly every look, one that holds entirely never.
constexpr long kChangesOverStill = 10;

// The looks an agreeing run keeps at most (ten seconds of them).
constexpr std::size_t kMaxLooks = 100;

// The picture stood from `first` to `last`: a second or more passed and,
// when `counted`, the whole picture never changed meanwhile or changed
// kChangesOverStill times or more.
bool Stood(const Look& first, const Look& last, bool counted)
{
    if (last.at - first.at < std::chrono::seconds(1)) return false;
    const long changes = last.changes - first.changes;
    return !counted || changes == 0 || changes >= kChangesOverStill;
}

// The still rule: `looks` (oldest first, the latest last) keeps the looks
// that agree with the latest within `limit` pixels; true once the picture
// stood over them (Stood).
bool StillOver(std::deque<Look>& looks, long limit, bool counted = false)
{
    const Look& latest = looks.back();
    std::size_t agree = looks.size() - 1;  // the oldest look of the agreeing run
    while (agree > 0) {
        const long n = CountDiffering(looks[agree - 1].picture, latest.picture, 0.05);
        if (n == kIncomparable || n > limit) break;
        --agree;
    }
    looks.erase(looks.begin(), looks.begin() + long(agree));
    // Looks older than needed are let go.
    while (looks.size() > kMaxLooks || (looks.size() > 2 && Stood(looks[1], latest, counted))) looks.pop_front();
    return looks.size() > 1 && Stood(looks.front(), latest, counted);
}

double LookSeconds()
{
    const char* text = std::getenv("GH3_LOOK_SECONDS");
    const double s = text ? Seconds(text) : -1;
    return s > 0 ? s : 180;
}

// Why a loop of looks stopped: the pace's reason, and whether the window
// was to be seen at the last look.
std::string Why(const Pace& pace, bool seen)
{
    return seen ? pace.Why() : pace.Why() + "; no window at the last look";
}

int ShootStill(const Screen& s, const std::string& name, const char* rect, bool dark, Wait& wait)
{
    std::deque<Look> looks;
    Picture last;
    long changes = 0;
    bool seen = false;
    Pace pace(LookSeconds());
    while (pace.Next()) {
        Picture shot = Shot(s);
        seen = !shot.Empty();
        if (!seen) {
            looks.clear();
            continue;
        }
        if (!last.Empty() && shot.rgb != last.rgb) ++changes;
        Picture compared = shot;
        if (rect && !Blacken(compared, rect)) return 4;
        const long limit = s.root ? 50 : long(shot.width) * shot.height / 200;
        looks.push_back({Now(), std::move(compared), changes});
        if (StillOver(looks, limit, rect != nullptr) && !OneColour(shot) && (s.root || dark || !MostlyBlack(shot))) {
            wait.Done();
            return Keep(shot, name, s.root) ? 0 : 6;
        }
        last = std::move(shot);
    }
    if (!last.Empty()) WritePNG(name + ".png", last);  // the last look, to see what moved
    return wait.Stopped(Why(pace, seen), 1);
}

// What `until` waits for.
enum class Wanted { differs, differsPart, moves, matches };

int Until(const Screen& s, const Rect& crop, const Picture& ref, Wanted wanted, long limit, const std::string& name,
          double seconds, const char* key, Wait& wait)
{
    Pace pace(seconds);
    Picture last;
    bool seen = false;
    for (int look = 0; pace.Next(); look = (look + 1) % 5) {
        if (key && look == 0) {
            // A film's clock is only moved on: nothing to tap.
            if (!s.filmed) Xdotool("keydown", key);
            Pass(300);
            if (!s.filmed) Xdotool("keyup", key);
        }
        Picture shot = Shot(s);
        seen = !shot.Empty();
        if (!seen) continue;
        const Picture part = Part(s, shot, crop);
        const long n = CountDiffering(part, ref, 0.05);
        bool found = n != kIncomparable && (wanted == Wanted::matches ? n <= limit : n > limit);
        if (found && wanted == Wanted::differs) found = !OneColour(shot);
        if (found && wanted == Wanted::differsPart) found = !OneColour(part);
        if (found) {
            wait.Done();
            return Keep(shot, name, false) ? 0 : 6;
        }
        last = std::move(shot);
    }
    if (!last.Empty() && name != "-") WritePNG(name + ".png", last);
    return wait.Stopped(Why(pace, seen), 1);
}

// Reaching its time is what `quiet` waits for; the test's deadline ends it
// unfinished (1, nothing kept).
int Quiet(const Screen& s, const Rect& crop, const Picture& ref, long limit, const std::string& name, double seconds,
          Wait& wait)
{
    Pace pace(seconds);
    while (pace.Next()) {
        Picture shot = Shot(s);
        if (shot.Empty()) continue;
        const long n = CountDiffering(Part(s, shot, crop), ref, 0.05);
        if (n != kIncomparable && n > limit && !OneColour(shot)) {
            wait.Done();
            return Keep(shot, name, false) ? 1 : 6;
        }
    }
    if (pace.Why() == "the test's deadline") return wait.Stopped(pace.Why(), 1);
    wait.Done();
    return 0;
}

int StillPart(const Screen& s, const Rect& crop, const std::string& name, double seconds, Wait& wait)
{
    std::deque<Look> looks;
    bool seen = false;
    Pace pace(seconds);
    while (pace.Next()) {
        Picture shot = Shot(s);
        seen = !shot.Empty();
        if (!seen) {
            looks.clear();
            continue;
        }
        looks.push_back({Now(), Part(s, shot, crop)});
        if (StillOver(looks, 20) && !OneColour(shot) && !MostlyBlack(shot)) {
            wait.Done();
            return WritePicture(name, looks.back().picture) ? 0 : 6;
        }
    }
    return wait.Stopped(Why(pace, seen), 1);
}

int Sees(const Screen& s, const Rect& crop, const std::string& name, long tries,
         const std::vector<std::array<unsigned char, 3>>& colours, Wait& wait)
{
    Pace pace(1e6, tries);
    bool seen = false;
    while (pace.Next()) {
        Picture shot = Shot(s);
        seen = !shot.Empty();
        if (!seen) continue;
        if (CountNear(Part(s, shot, crop), colours, 0.08) > 60) {
            wait.Done();
            return Keep(shot, name, false) ? 0 : 6;
        }
    }
    return wait.Stopped(Why(pace, seen), 1);
}

// The channel's mean over the picture, 0..255 (0 red, 1 green, 2 blue).
double ChannelMean(const Picture& p, int channel)
{
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    unsigned long long s = 0;
    for (std::size_t i = 0; i < count; ++i) s += p.rgb[i * 3 + channel];
    return count ? double(s) / double(count) : 0;
}

int Bright(const Screen& s, const Rect& crop, const std::string& name, long tries, bool above, double level,
           int channel, Wait& wait)
{
    Pace pace(1e6, tries);
    bool seen = false;
    while (pace.Next()) {
        Picture shot = Shot(s);
        seen = !shot.Empty();
        if (!seen) continue;
        const Picture part = Part(s, shot, crop);
        if (part.Empty()) continue;
        const double mean = ChannelMean(part, channel);
        if (above ? mean > level : mean < level) {
            wait.Done();
            return Keep(shot, name, false) ? 0 : 6;
        }
    }
    return wait.Stopped(Why(pace, seen), 1);
}

bool ParseColours(int argc, char** argv, int first, std::vector<std::array<unsigned char, 3>>& colours)
{
    for (int i = first; i < argc; ++i) {
        std::array<unsigned char, 3> c{};
        if (!ParseColour(argv[i], c.data())) return false;
        colours.push_back(c);
    }
    return !colours.empty();
}

int Usage(const char* what)
{
    std::fprintf(stderr, "gh3_xwindow: bad arguments to %s\n", what);
    return 4;
}

// The subcommands that read and write pictures only.
int FileCommand(int argc, char** argv)
{
    const std::string command = argv[1];
    if (command == "count" && (argc == 4 || argc == 5)) {
        const double fuzz = argc == 5 ? Seconds(argv[4]) : 5;
        const Picture a = ReadPicture(argv[2]), b = ReadPicture(argv[3]);
        if (a.Empty() || b.Empty() || fuzz <= 0) return a.Empty() || b.Empty() ? 6 : Usage("count");
        const long n = CountDiffering(a, b, fuzz / 100.0);
        if (n == kIncomparable) {
            std::printf("sizes differ\n");
            return 1;
        }
        std::printf("%ld\n", n);
        return 0;
    }
    if (command == "onecolour" && argc == 3) {
        const Picture p = ReadPicture(argv[2]);
        if (p.Empty()) return 6;
        std::printf("%d\n", OneColour(p) ? 0 : 1);
        return 0;
    }
    if (command == "mean" && argc == 3) {
        const Picture p = ReadPicture(argv[2]);
        if (p.Empty()) return 6;
        unsigned long long sum = 0;
        for (unsigned char v : p.rgb) sum += v;
        std::printf("%.6f\n", double(sum) / double(p.rgb.size()) / 255.0);
        return 0;
    }
    if (command == "deviation" && argc == 3) {
        const Picture p = ReadPicture(argv[2]);
        if (p.Empty()) return 6;
        std::printf("%.6f\n", Deviation(p));
        return 0;
    }
    if (command == "scale" && argc == 4) {
        const Picture p = ReadPicture(argv[2]);
        return !p.Empty() && WritePicture(argv[3], Scale(p, 640, 480)) ? 0 : 6;
    }
    Rect crop;
    if (command == "crop" && argc == 5) {
        if (!ParseCrop(argv[3], crop)) return Usage("crop");
        const Picture p = ReadPicture(argv[2]);
        const Picture part = Crop(p, crop);
        return !part.Empty() && WritePicture(argv[4], part) ? 0 : 6;
    }
    std::vector<std::array<unsigned char, 3>> colours;
    if (command == "near" && argc >= 6) {
        const double fuzz = Seconds(argv[4]);
        if (!ParseCrop(argv[3], crop) || fuzz <= 0 || !ParseColours(argc, argv, 5, colours)) return Usage("near");
        const Picture p = ReadPicture(argv[2]);
        if (p.Empty()) return 6;
        std::printf("%ld\n", CountNear(Crop(p, crop), colours, fuzz / 100.0));
        return 0;
    }
    return -1;
}

// The subcommands that look at the screen. A wait is named by the command
// line that asked for it and what it waits for.
int LookCommand(int argc, char** argv)
{
    const std::string command = argv[1];
    if (argc < 4) return -1;
    Screen s;
    Rect crop;
    // The subcommand, WIN and NAME (the argument at `name`), told before what is waited for.
    const auto asked = [&](int name) { return command + " " + argv[2] + " " + argv[name] + ": "; };
    if (command == "grab" && argc == 4) {
        if (const int status = OpenScreen(argv[2], s)) {
            std::fprintf(stderr, "gh3_xwindow: grab %s %s: %s\n", argv[2], argv[3], NotOpened(status));
            return status;
        }
        const Picture shot = Shot(s);
        return !shot.Empty() && Keep(shot, argv[3], s.root) ? 0 : 6;
    }
    if (command == "shoot" && argc >= 4 && argc <= 6) {
        const char* rect = nullptr;
        bool dark = false;
        for (int i = 4; i < argc; ++i) {
            if (std::strcmp(argv[i], "dark") == 0)
                dark = true;
            else if (argv[i][0])
                rect = argv[i];
        }
        Wait wait(asked(3) + "a still picture" + (rect ? std::string(", ") + rect + " left out" : std::string()) +
                  (dark ? ", dark or not" : ""));
        if (const int status = OpenScreen(argv[2], s)) return wait.Stopped(NotOpened(status), status);
        return ShootStill(s, argv[3], rect, dark, wait);
    }
    if (command == "until" && (argc == 9 || argc == 10)) {
        const std::string test = argv[5];
        const Wanted wanted = test == "differs"        ? Wanted::differs
                              : test == "differs-part" ? Wanted::differsPart
                              : test == "moves"        ? Wanted::moves
                                                       : Wanted::matches;
        const long limit = Number(argv[6]);
        const double seconds = Seconds(argv[8]);
        if (!ParseCrop(argv[3], crop) || (wanted == Wanted::matches && test != "matches") || limit < 0 || seconds <= 0)
            return Usage("until");
        const char* key = argc == 10 && argv[9][0] ? argv[9] : nullptr;
        Wait wait(asked(7) + "the part " + argv[3] + " to " + (wanted == Wanted::matches ? "match " : "differ from ") +
                  argv[4] + (wanted == Wanted::matches ? " but for " : " in more than ") + argv[6] + " pixels (" +
                  test + ")" + (key ? std::string(", tapping ") + key : std::string()));
        const Picture ref = ReadPicture(argv[4]);
        if (ref.Empty()) return wait.Stopped("its picture not read", 6);
        if (const int status = OpenScreen(argv[2], s)) return wait.Stopped(NotOpened(status), status);
        return Until(s, crop, ref, wanted, limit, argv[7], seconds, key, wait);
    }
    if (command == "quiet" && argc == 8) {
        const long limit = Number(argv[5]);
        const double seconds = Seconds(argv[7]);
        if (!ParseCrop(argv[3], crop) || limit < 0 || seconds <= 0) return Usage("quiet");
        Wait wait(asked(6) + "the part " + argv[3] + " to keep within " + argv[5] + " pixels of " + argv[4] + " for " +
                  argv[7] + " s");
        const Picture ref = ReadPicture(argv[4]);
        if (ref.Empty()) return wait.Stopped("its picture not read", 6);
        if (const int status = OpenScreen(argv[2], s)) return wait.Stopped(NotOpened(status), status);
        return Quiet(s, crop, ref, limit, argv[6], seconds, wait);
    }
    if (command == "still" && argc == 6) {
        const double seconds = Seconds(argv[5]);
        if (!ParseCrop(argv[3], crop) || seconds <= 0) return Usage("still");
        Wait wait(command + " " + argv[2] + " " + argv[4] + ": the part " + argv[3] + " to hold still");
        if (const int status = OpenScreen(argv[2], s)) return wait.Stopped(NotOpened(status), status);
        return StillPart(s, crop, argv[4], seconds, wait);
    }
    std::vector<std::array<unsigned char, 3>> colours;
    if (command == "sees" && argc >= 7) {
        const long tries = Number(argv[5]);
        if (!ParseCrop(argv[3], crop) || tries <= 0 || !ParseColours(argc, argv, 6, colours)) return Usage("sees");
        std::string named;
        for (int i = 6; i < argc; ++i) named += std::string(" ") + argv[i];
        Wait wait(asked(4) + "the part " + argv[3] + " to show one of" + named);
        if (const int status = OpenScreen(argv[2], s)) return wait.Stopped(NotOpened(status), status);
        return Sees(s, crop, argv[4], tries, colours, wait);
    }
    if (command == "bright" && (argc == 8 || argc == 9)) {
        const long tries = Number(argv[5]);
        const bool above = std::strcmp(argv[6], "above") == 0;
        const double level = std::atof(argv[7]);
        const char* channels = "rgb";
        const char* channel = argc == 8                   ? channels
                              : std::strlen(argv[8]) == 1 ? std::strchr(channels, argv[8][0])
                                                          : nullptr;
        if (!ParseCrop(argv[3], crop) || tries <= 0 || (!above && std::strcmp(argv[6], "below") != 0) || !channel)
            return Usage("bright");
        Wait wait(asked(4) + "the part " + argv[3] + "'s " + (argc == 8 ? "r" : argv[8]) + " mean " + argv[6] + " " +
                  argv[7]);
        if (const int status = OpenScreen(argv[2], s)) return wait.Stopped(NotOpened(status), status);
        return Bright(s, crop, argv[4], tries, above, level, int(channel - channels), wait);
    }
    if (command == "means" && argc == 4) {
        if (!ParseCrop(argv[3], crop)) return Usage("means");
        if (const int status = OpenScreen(argv[2], s)) {
            std::fprintf(stderr, "gh3_xwindow: means %s %s: %s\n", argv[2], argv[3], NotOpened(status));
            return status;
        }
        const Picture shot = Shot(s);
        const Picture part = shot.Empty() ? shot : Part(s, shot, crop);
        if (part.Empty()) return 6;
        std::printf("%.6f %.6f %.6f\n", ChannelMean(part, 0) / 255, ChannelMean(part, 1) / 255,
                    ChannelMean(part, 2) / 255);
        return 0;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--cursor") == 0) return PrintCursor();
    if (argc >= 2) {
        int status = FileCommand(argc, argv);
        if (status < 0) status = LookCommand(argc, argv);
        if (status >= 0) return status;
    }
    return WaitForWindow(argc, argv);
}
