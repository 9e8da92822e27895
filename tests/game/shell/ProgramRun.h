// The built game run as a program by the tests: a run with its output
// captured and a time limit, a player's folders for a test run, and the
// screenshots of its window under Xvfb.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/core/Files.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/TestRun.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/platform/FileTestSupport.h"

namespace programtest {

struct ProgramRun {
    int status = -1;  // exit status, or -1 when killed or timed out
    bool timedOut = false;
    std::string output;  // stdout and stderr together
};

// Runs argv with extra environment entries ("NAME=value"; a bare "NAME"
// removes the variable), output captured,
// killed after `seconds`. The program's per-user folders (preferences,
// heroes) are `homePath`, else a temporary folder of the run's own, never the
// user's. It runs in `workDir` when one is given.
inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, double seconds,
                             const std::string& homePath = "", const std::string& workDir = "")
{
    ProgramRun run;
    filetest::TempFolder home;
    const std::string homeSetting = "GH3_HOME=" + (homePath.empty() ? home.path() : homePath);
    const filetest::TempFile output = filetest::MakeTempFile("gh3_program_test");
    const int out = output.fd;
    const char* const path = output.path.c_str();
    if (out < 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, 1);
        dup2(out, 2);
        // A process group of its own, so a timeout kills everything it started.
        setpgid(0, 0);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        putenv(const_cast<char*>(homeSetting.c_str()));
        for (const std::string& e : env) {
            if (e.find('=') == std::string::npos)
                unsetenv(e.c_str());
            else
                putenv(const_cast<char*>(e.c_str()));
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int wstatus = 0;
    for (;;) {
        pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!run.timedOut && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    close(out);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    unlink(path);
    return run;
}

// How long before its time limit a script's waits end: the window helper's
// waits (and `waitgame`'s) stop at this deadline and say what they waited
// for, and the script goes on to its end, its steps that waited failing,
// before the limit kills it.
inline double DeadlineMargin(double seconds)
{
    return std::min(30.0, std::max(2.0, seconds / 10));
}

// The last line of the log of waits at `path` that began a wait, and the
// line after it (its end) when there is one.
inline std::string LastWait(const std::string& path)
{
    std::ifstream in(path);
    std::string line, began, ended;
    while (std::getline(in, line)) {
        if (line.rfind("waiting for ", 0) == 0) {
            began = line;
            ended.clear();
        } else if (!began.empty() && ended.empty()) {
            ended = line;
        }
    }
    if (began.empty()) return "the script's log tells of no wait\n";
    return "the last wait: " + began + "\n" + (ended.empty() ? "  it had not ended" : "  its end: " + ended) + "\n";
}

// Runs argv as RunProgram does, as a script that waits under a deadline:
// $GH3_DEADLINE, DeadlineMargin before the time limit, in seconds since the
// epoch (as `date +%s` counts), ends the window helper's waits, and each
// wait is told in the log $GH3_WAIT_LOG as it begins and ends. When the
// time limit still kills the script, its output ends saying so, with the
// last wait the log tells of.
inline ProgramRun RunScript(const std::vector<std::string>& args, std::vector<std::string> env, double seconds,
                            const std::string& homePath = "")
{
    const filetest::TempFile waits = filetest::MakeTempFile("gh3_waits");
    const int made = waits.fd;
    const char* const log = waits.path.c_str();
    if (made >= 0) {
        close(made);
        env.push_back(std::string("GH3_WAIT_LOG=") + log);
    }
    const double margin = DeadlineMargin(seconds);
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    char deadline[64];
    std::snprintf(deadline, sizeof deadline, "GH3_DEADLINE=%.3f", now + seconds - margin);
    env.push_back(deadline);
    ProgramRun run = RunProgram(args, env, seconds, homePath);
    if (run.timedOut) {
        char said[160];
        std::snprintf(said, sizeof said,
                      "\nthe test's deadline passed: its waits ended %.0f s before its time limit of %.0f s, "
                      "which killed the script\n",
                      margin, seconds);
        run.output += said + (made >= 0 ? LastWait(log) : std::string());
    }
    if (made >= 0) unlink(log);
    return run;
}

inline bool OnPath(const char* tool)
{
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline const std::string kProgram = GH3_PROGRAM_PATH;

// The tools the scripts under Xvfb use: the first of `tools` that is not on
// the PATH, or null when all are.
inline const char* MissingTool(std::initializer_list<const char*> tools = {"xvfb-run", "xauth", "xdotool"})
{
    for (const char* tool : tools)
        if (!OnPath(tool)) return tool;
    return nullptr;
}

// Shell functions that RunUnderXvfb gives every script, waiting as the
// window helper does: each wait ends at its own limit or at the test's
// deadline ($GH3_DEADLINE), whichever comes first, is told in the log of
// waits ($GH3_WAIT_LOG) as it begins and ends, and when it stops without
// what it waited for says on stderr what that was and why it stopped.
// `waitfor SECONDS WHAT COMMAND...` runs COMMAND again and again, a tenth of
// a second apart, until it succeeds, for SECONDS at most (counted in those
// tenths, so a slow COMMAND stretches the wait as a slow look stretches the
// helper's), and gives 1 when it never did: WHAT names what it waits for.
// `waitgame [SECONDS]` waits so for the game started in the background (its
// process id in $game) to end, for 30 s when SECONDS is not given, and
// prints "game=" its exit status; else it kills the game, prints
// "game=timeout" and gives 1. (Their variables begin with "wf_" and "wg_".)
inline constexpr const char* kWaits =
    "waitfor() {\n"
    "  wf_limit=$1; wf_what=$2; shift 2; wf_log=${GH3_WAIT_LOG:-/dev/null}; wf_tenths=0\n"
    "  echo \"waiting for $wf_what\" >>\"$wf_log\"\n"
    "  until \"$@\"; do\n"
    "    if [ $wf_tenths -ge $(( wf_limit * 10 )) ]; then wf_why=\"its own limit ($wf_limit s)\"\n"
    "    elif [ -n \"$GH3_DEADLINE\" ] && [ \"$(date +%s)\" -ge \"${GH3_DEADLINE%.*}\" ]; then "
    "wf_why=\"the test's deadline\"\n"
    "    else sleep 0.1; wf_tenths=$((wf_tenths + 1)); continue; fi\n"
    "    wf_line=\"stopped waiting for $wf_what after $((wf_tenths / 10)) s: $wf_why\"\n"
    "    echo \"$wf_line\" >&2; echo \"$wf_line\" >>\"$wf_log\"; return 1\n"
    "  done\n"
    "  echo \"done waiting for $wf_what\" >>\"$wf_log\"\n"
    "}\n"
    "gameended() { ! kill -0 $game 2>/dev/null; }\n"
    "waitgame() {\n"
    "  if ! waitfor \"${1:-30}\" \"the game's end (process $game)\" gameended; then\n"
    "    kill -9 $game; echo 'game=timeout'; return 1\n"
    "  fi\n"
    "  wait $game; wg_status=$?; echo \"game=$wg_status\"\n"
    "}\n";

// Runs the shell script under a virtual X server of its own (a 1024 x 768
// screen), with the game's path in $GH3_PROGRAM, the window helper's in
// $GH3_XHELPER (when it is built), SDL on X11 and no sound device, and the
// extra environment entries, the script led by `waitgame`; as RunScript
// does, its waits under the one deadline.
// xvfb-run looks for a free display from the number it is given; started at
// one moment by two test programs (test.sh tests two trees at once), both
// would take the first free one and one server would fail to start. Each
// process starts its search at a number of its own.
// Under Xvfb the window is drawn by Mesa's software renderer (llvmpipe),
// which by default shares each frame out among a thread per core: for the
// one textured quad the game draws, waking them costs more than the drawing
// (about 40% of a core against 25% in the game's own thread), and two games
// are played at once where CI has two cores. LP_NUM_THREADS=0 keeps the
// drawing in the game's thread; the pixels are the same.
inline ProgramRun RunUnderXvfb(const std::string& script, std::vector<std::string> env, double seconds,
                               const std::string& homePath = "")
{
    env.insert(env.begin(),
               {"GH3_PROGRAM=" + kProgram, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=0"});
#ifdef GH3_XHELPER_PATH
    env.insert(env.begin() + 1, std::string("GH3_XHELPER=") + GH3_XHELPER_PATH);
#endif
    const std::string firstDisplay = std::to_string(100 + getpid() % 20000);
    return RunScript({"xvfb-run", "-n", firstDisplay, "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", kWaits + script},
                     env, seconds, homePath);
}

// A player's folders for a test run: a hero "Tester", the one the game
// selects first (the preferences' "Previous Hero"), and in "GH3 Custom
// Levels" an empty levels file "My Levels": no "Options", no rooms. An
// outfit, when given, changes the new hero before his file is written (what
// he carries, say).
class TestRunHome {
public:
    explicit TestRunHome(void (*outfit)(HeroFile&) = nullptr)
    {
        filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
        const ApplInfo saved = APPL;
        APPL.gameDepth = 16;
        mac::ReporterSetEcho(false);
        HeroFile hero;
        hero.New(kSkillNovice);
        if (outfit) outfit(hero);
        Str31 made{};
        NewHeroFile(&hero, "Tester"_p, 0, made);
        CloseFile(&hero);
        mac::ReporterSetEcho(true);
        APPL = saved;
        ok = filetest::Text(made) == "Tester";
        filetest::WritePosix(home / "GH3 Prefs.plist",
                             "<dict>\r\t<key>Previous Hero</key>\r\t<string>Tester</string>\r"
                             "\t<key>Show Intros</key>\r\t<false/>\r\t<key>Full Screen</key>\r\t<false/>\r</dict>\r");
        std::filesystem::create_directories(home / "GH3 Custom Levels");
        const FSSpec spec = filetest::SpecIn(home / "GH3 Custom Levels", "My Levels");
        mac::FSpCreateResFile(&spec, kCustomLevelsCreator, kCustomLevelsType, 0);
        ok = ok && mac::ResError() == mac::noErr;
    }
    filetest::TempFolder home;
    bool ok = false;
};

// A binary PPM (P6, 8 bits) as ImageMagick writes it; empty when the bytes
// are not one.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::uint32_t At(int h, int v) const
    {
        const unsigned char* p = &rgb[(std::size_t(v) * std::size_t(width) + std::size_t(h)) * 3];
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
};

inline Screenshot ReadPPM(const std::string& path)
{
    Screenshot shot;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    if (!(in >> magic >> w >> h >> maxValue) || magic != "P6" || maxValue != 255 || w <= 0 || h <= 0 || w > 4096 ||
        h > 4096)
        return shot;
    in.get();  // the one white-space character before the pixels
    std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
    if (!in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()))) return shot;
    shot.width = w;
    shot.height = h;
    shot.rgb = std::move(rgb);
    return shot;
}

// Pixels of a region that differ between two pictures: by 13 or more in a
// channel, the window helper's 5 % fuzz, so that a count over the picture a
// `hold` or `press` kept and its reference agrees with the helper's verdict
// (it stopped at the first look past its limit, often only just past it).
inline constexpr int kChangedStep = 13;

inline bool Differs(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) >= kChangedStep) return true;
    return false;
}

// Pixels of a region of `one` that differ from the same region of `other`,
// or from the region `shift` px to its right (left when negative) there.
inline int Changed(const Screenshot& one, const Screenshot& other, int left, int top, int right, int bottom,
                   int shift = 0)
{
    int n = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h) n += Differs(one.At(h, v), other.At(h + shift, v)) ? 1 : 0;
    return n;
}

// Pixels of a region that differ from the region `shift` px to its right
// (left when negative) in the same shot. Over a wall of one repeated tile,
// with `shift` a multiple of the tile's width and the other region bare
// wall, only what stands in front of the wall counts, whatever it looks
// like.
inline int StandsOut(const Screenshot& shot, int left, int top, int right, int bottom, int shift)
{
    return Changed(shot, shot, left, top, right, bottom, shift);
}

// Pixels of a region of a shot passing a test of their colour (red, green,
// blue).
template <typename Test>
int CountPixels(const Screenshot& s, int left, int top, int right, int bottom, Test test)
{
    int n = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h) {
            const std::uint32_t c = s.At(h, v);
            n += test(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)) ? 1 : 0;
        }
    return n;
}

// A band of hues (degrees, from..to, through 0 when from > to) with the
// least saturation and value (0..1) a pixel needs to belong to it: a
// costume's colour, whatever its shading, apart from the greys and
// browns of a room's stone.
struct HueBand {
    double from, to;
    double saturation, value;
};

inline bool InBand(std::uint32_t p, const HueBand& band)
{
    const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == 0 || high == low) return false;
    const double chroma = high - low;
    if (chroma / high < band.saturation || high / 255.0 < band.value) return false;
    double hue = high == r ? (g - b) / chroma : high == g ? 2 + (b - r) / chroma : 4 + (r - g) / chroma;
    hue = hue * 60 < 0 ? hue * 60 + 360 : hue * 60;
    return band.from <= band.to ? hue >= band.from && hue <= band.to : hue >= band.from || hue <= band.to;
}

// The pixels of a region in a hue band: their count and the mean of their
// columns.
struct BandFound {
    int count = 0;
    double meanX = 0;
};

inline BandFound FindBand(const Screenshot& shot, int left, int top, int right, int bottom, const HueBand& band)
{
    BandFound found;
    double sum = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h)
            if (InBand(shot.At(h, v), band)) {
                ++found.count;
                sum += h;
            }
    if (found.count) found.meanX = sum / found.count;
    return found;
}

// The build's test-artifacts folder, made if need be, and in it the paths
// (without ending) of shots of the given names, their earlier .png and .ppm
// removed; none when the folder cannot be made.
inline std::vector<std::string> ArtifactShots(std::initializer_list<const char*> names)
{
    std::string folder = kProgram.substr(0, kProgram.rfind('/'));
    folder = folder.substr(0, folder.rfind('/')) + "/test-artifacts";
    std::vector<std::string> shots;
    if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return shots;
    for (const char* name : names) {
        shots.push_back(folder + "/" + name);
        std::remove((shots.back() + ".png").c_str());
        std::remove((shots.back() + ".ppm").c_str());
    }
    return shots;
}

// The pictures of the shots from `first` on, read; every shot's .ppm then
// removed (the .png stay to be looked at).
inline std::vector<Screenshot> ReadShots(const std::vector<std::string>& shots, std::size_t first)
{
    std::vector<Screenshot> pictures;
    for (std::size_t i = first; i < shots.size(); ++i) pictures.push_back(ReadPPM(shots[i] + ".ppm"));
    for (const std::string& shot : shots) std::remove((shot + ".ppm").c_str());
    return pictures;
}

// A shell function for the scripts under Xvfb: `shoot NAME [RECT] [dark]`
// shoots the window "$id" once its picture is still: it looks again and
// again (0.1 s apart, for up to 240 s) until every look of the last second
// or more agrees with the latest but for a few pixels (one in 200) and the
// picture shows more than one colour (a screen that is fading changes
// between looks; a black one is all one colour; a stalled frame of the
// opening iris, mostly black, is still only with "dark"). RECT ("x0,y0
// x1,y1") is left out of the comparison, for a part of the picture that
// moves by itself. The shot is kept as NAME.png and, scaled to 640 x 480, as
// NAME.ppm. `shoot root NAME` shoots the whole screen, still to 50 pixels,
// and keeps NAME.ppm at the screen's size. A picture that never stills
// prints "unstable NAME" and gives 1. The window helper does the looks.
inline constexpr const char* kShoot =
    "shoot() {\n"
    "  win=$id\n"
    "  if [ \"$1\" = root ]; then win=root; shift; fi\n"
    "  GH3_LOOK_SECONDS=240 \"$GH3_XHELPER\" shoot \"$win\" \"$1\" \"$2\" \"$3\" && return\n"
    "  echo \"unstable $1\"; return 1\n"
    "}\n";

// A shell function for the play scripts under Xvfb, after `shoot`:
// `start ROOM ALERT` starts the game's test run of ROOM of "My Levels" in
// the background (its process id in $game), waits for its window (its id in
// $id; prints "window=0" once it shows), shoots the whole screen still as
// ALERT (the alert a test run opens with; prints "alert=0") and answers the
// alert with Return.
inline constexpr const char* kStart =
    "start() {\n"
    "  \"$GH3_PROGRAM\" --test-run 'My Levels' \"$1\" & game=$!\n"
    "  \"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
    "  id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
    "  shoot root \"$2\"; echo \"alert=$?\"\n"
    "  xdotool windowfocus \"$id\" 2>/dev/null; xdotool key --clearmodifiers Return\n"
    "}\n";

// A shell function for the play scripts under Xvfb, for a room with a start,
// whose test run opens without an alert: `begin ROOM` starts the game's test
// run of ROOM of "My Levels" in the background (its process id in $game),
// waits for its window (its id in $id; prints "window=0" once it shows) and
// gives it the keyboard.
inline constexpr const char* kBegin =
    "begin() {\n"
    "  \"$GH3_PROGRAM\" --test-run 'My Levels' \"$1\" & game=$!\n"
    "  \"$GH3_XHELPER\" 'Gloamhold 3' 120 0.5 0.5 keep; echo \"window=$?\"\n"
    "  id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)\n"
    "  xdotool windowfocus \"$id\" 2>/dev/null\n"
    "}\n";

// Shell functions for the play scripts under Xvfb, besides `shoot`:
// `grab NAME` keeps the window as it is now as NAME.png and, at 640 x 480,
// NAME.ppm. `hold KEYS CROP REF LIMIT NAME [LOOKS]` holds KEYS down (one or
// more, apart; none when KEYS is empty) until the part CROP ("WxH+X+Y" of
// the 640 x 480 picture) differs from the picture REF in more than LIMIT
// pixels, in a picture of more than one colour (a fade is not a change),
// looking every 0.1 s for at most LOOKS times 0.6 s (LOOKS 400 when not
// given); the picture that showed the change is kept as NAME. `press KEY
// CROP REF LIMIT NAME` taps KEY again and again, as a player does while the
// hero cannot act yet, looking for half a second after each tap, until the
// same holds (for at most 90 s). Both give 1 when nothing changed. `still
// CROP NAME` looks at the part CROP again and again (0.1 s apart, for up to
// 60 s) until every look of the last second or more agrees with the latest
// but for a few pixels (20), in a window that shows more than one colour and
// is not mostly black, and keeps that part as the picture NAME, for a later
// `hold` or `press` to compare with; it gives 1 when the part never stills.
// `cut NAME CROP FILE` keeps the part CROP of the shot NAME as FILE.
inline constexpr const char* kPlay =
    "grab() { \"$GH3_XHELPER\" grab \"$id\" \"$1\"; }\n"
    "hold() {\n"
    "  [ -n \"$1\" ] && xdotool keydown $1\n"
    "  \"$GH3_XHELPER\" until \"$id\" \"$2\" \"$3\" differs \"$4\" \"$5\" $(( ${6:-400} * 6 / 10 + 1 )); found=$?\n"
    "  [ -n \"$1\" ] && xdotool keyup $1\n"
    "  return $found\n"
    "}\n"
    "press() { \"$GH3_XHELPER\" until \"$id\" \"$2\" \"$3\" differs \"$4\" \"$5\" 90 \"$1\"; }\n"
    "still() { rm -f \"$2\"; \"$GH3_XHELPER\" still \"$id\" \"$1\" \"$2\" 60; }\n"
    "cut() { \"$GH3_XHELPER\" crop \"$1.ppm\" \"$2\" \"$3\"; }\n";

}  // namespace programtest
