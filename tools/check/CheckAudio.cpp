// The sounds and music: every sound effect the game loads by name from the
// audio package's "Sounds" folder (LoadSoundFile), the 'snd ' resources of the
// application's own file (LoadSound), and the music tracks of the "Music"
// folder (CompressedSound, as the music objects open them). Each sound must
// load, fit the mixers' settings, hold a rate of 22050 or 44100 Hz, last a
// sensible time and not be silent.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "engine/app/Prefs.h"
#include "engine/core/ResourceData.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/Memory.h"
#include "platform/Sound.h"
#include "platform/SoundResources.h"
#include "tools/check/Check.h"

namespace {

// The effects, as the game names them (".aiff" is appended): the start-up
// list in its loading order, the hero set-up screen's, and those the rooms
// load. Paths are looked up without regard to case, as the game's own
// "loops/..." names rely on.
constexpr const char* kEffects[] = {
    "Floors/Step Floor", "Floors/Stair", "Floors/Step Wood", "Floors/Step Slime", "Floors/Step Dirt",
    "Floors/Crawl", "Floors/Rung", "Floors/Hit Stone", "Floors/Hit Wood",
    "Hero/Jump", "Hero/Whoops", "Hero/Whoa 1", "Hero/Whoa 2", "Hero/Death 1", "Hero/Death 2", "Hero/Dizzy",
    "Hero/Shake", "Hero/Throw", "Hero/Climb", "Hero/Yeah", "Hero/Yuck", "Hero/Groan", "Hero/Trip", "Hero/Yell",
    "Hero/Ow",
    "Hero Extras/Low Health",
    "Enemies/Broom Hit", "Enemies/Broom Multiply", "Enemies/Eye Hit", "Enemies/Pod Open", "Enemies/Acid Hiss",
    "Bosses/Big Bird", "Bosses/Wizard Spell", "Bosses/Dragon", "Bosses/Gargoyle", "Bosses/Gargoyle Flap",
    "Bosses/Banshee", "Bosses/Hog Run", "Bosses/Hog Snort", "Bosses/Tentacle Hit", "Bosses/Tentacle Kill",
    "Guards/Arrow", "Guards/Arrow Stick", "Guards/Guard Hit", "Guards/Guard Fall", "Guards/Guard Blast",
    "Henchmen/Whip Swoop", "Henchmen/Whip Snap", "Henchmen/Slave Yell", "Henchmen/Hench Throw",
    "Henchmen/Hench Groan", "Henchmen/Hench Kill", "Henchmen/Hench Land",
    "Pests/Mosquito", "Pests/Snake", "Pests/Bat Flap", "Pests/Bat Kill", "Pests/Rat Squeak", "Pests/Rat Kill",
    "Pests/Bird Call", "Pests/Bird Dive", "Pests/Bird Kill", "Pests/Splat", "Pests/Spider Run", "Pests/Spider Die",
    "Pests/Spider Squeak", "Pests/Crow Call", "Pests/Crow Kill",
    "Mutants/Nea Nea", "Mutants/Yow", "Mutants/Chute Open", "Mutants/Rip",
    "Items/Elixir", "Items/Key", "Items/Fuze", "Items/Bomb", "Items/Whistle", "Items/Gold",
    "Switches/Switch", "Switches/Chain Pull", "Switches/Barrier Fail", "Switches/Barrier Open",
    "Switches/Plate Down", "Switches/Plate Up", "Switches/Winch", "Switches/Bucket 0", "Switches/Bucket 1",
    "Switches/Cogwheel",
    "Doors/Door Open", "Doors/Door Close", "Doors/Stone Slide 1", "Doors/Stone Slide 2", "Doors/Gate Open",
    "Doors/Gate Close", "Doors/Handle", "Doors/Big Door", "Doors/Spike Wall", "Doors/Creak",
    "Water/Splash 0", "Water/Splash 1", "Water/Splash 2", "Water/Bloop", "Water/Water Hiss",
    "Screens/DB Creak", "Screens/DB Slam",
    "Misc/Boulder", "Misc/Log Roll", "Misc/Spikes", "Misc/Tree Crash", "Misc/Lightning", "Misc/Spark Pop",
    "Misc/Sparks", "Misc/Pummel", "Misc/Stalactite", "Misc/Wind Gust", "Misc/Laser", "Misc/Metal Tub",
    "Powers/Fireball", "Powers/Stoneball", "Powers/Freeze", "Powers/Stoneball Charge", "Powers/Fireball Get",
    "Powers/Shield Get", "Powers/Teleport", "Powers/Teleport In", "Powers/Orb Buzz", "Powers/Orb Place",
    "Weapons/Weapon Out", "Weapons/Weapon Away", "Weapons/Swing", "Weapons/Weapon Get", "Weapons/Weapon Hang",
    "Weapons/Weapon Drop", "Weapons/Weapon Drop 2", "Weapons/Wood Pickup", "Weapons/Wood Clunk",
    "Weapons/Wood Put Away",
    "Secret", "Game Over",
    "Animals/Cricket", "Animals/Cricket 2", "Animals/Rooster", "Animals/Owl",
    "Chopper/Buckle 0", "Chopper/Buckle 1", "Chopper/Chopper Low", "Chopper/Chopper High", "Chopper/Checkpoint",
    "Chopper/Chopper Break",
    "Misc/Log Bump", "Misc/Dust", "Misc/Flame Up", "Misc/Drip", "Misc/Wall Blast", "Misc/Cracking 2", "Misc/Mud",
    "Misc/Boards",
    "Traps/Platform Slide",
    "Hero Extras/Head Bump",
    "Misc/Tube Suck", "Misc/Tube Pop",
    "Interface/Alert", "Interface/Button", "Interface/CheckBox", "Interface/Keyboard", "Interface/Toggle",
    "Interface/Page", "Interface/Book Slide", "Interface/Book Open", "Interface/Book Close", "Interface/Xylophone",
    "Interface/Pause",
    "Objects/Iron Ball", "Objects/Chandelier", "Objects/Chandelier Shake", "Objects/Chandelier Crash",
    "Objects/Bottle Slide", "Objects/Bottle Break",
    "Extra Life", "Bonus", "Armor", "Armor Use",
    "Special/Slots", "Special/Slots Win", "Special/Coin", "Special/Arcade",
    // The hero set-up screen.
    "Interface/Pencil 0", "Interface/Pencil 1", "Interface/Pencil 2", "Interface/Pencil 3", "Interface/Eraser",
    // The rooms: the fireplace room, ambient loops, the witch, the pounders.
    "Loops/Fireplace", "Doors/Door Rumble", "Doors/Big Gate", "Big Boom",
    "Loops/Engine", "loops/Waterfall", "loops/River", "loops/Fountain", "loops/Casino", "loops/Rain", "loops/Ocean",
    "Loops/Wind", "Loops/Clock",
    "Bosses/Witch Laugh", "Bosses/Witch Oh", "Bosses/Stir", "Bosses/Witch Teleport",
    "Objects/Pounder A", "Objects/Pounder B", "Objects/Fire Jet",
};

// The start-up list holds 186 effects; the rest are the screen's and the rooms'.
constexpr int kStartupEffects = 186;
static_assert(sizeof(kEffects) / sizeof(kEffects[0]) == kStartupEffects + 5 + 20);

// 'snd ' resources of the application's file: the shield, the engine logo's
// two sounds and the audio settings' test sound.
constexpr const char* kResourceSounds[] = {"Shield", "HV Chorus", "HV Chime", "Piano/Guitar (sharp)"};

// Tracks the first room, the title, the main screen and the end screen play,
// and every track the rooms choose by their music stamps or by their names.
constexpr const char* kTracks[] = {"Ante Room",    "Tollen",      "Main",   "Title",    "Perrin",  "Trouble", "Castle",
                                   "Library",      "Underground", "Forest", "Frantic",  "Spooky",  "Tower",   "Organ",
                                   "Witch's Cave", "Gauntlet",    "Lounge", "Invaders", "Breakout", "Credits"};

int Fault(const std::string& what)
{
    std::printf("fault: %s\n", what.c_str());
    return 1;
}

// A loaded sound in the mixers' format: a standard header with signed 8-bit
// samples or an extended one with 8- or 16-bit samples in host order. A sound
// loaded with a rate divisor holds its rate divided by it.
int CheckLoaded(const SndCommand2& snd, const std::string& what, UInt32 rateDivisor = 1)
{
    if (!snd.sampleHandle) return Fault(what + " did not load");
    const mac::Size size = mac::GetHandleSize(snd.sampleHandle);
    const char* p = *snd.sampleHandle;
    if (size < mac::kStandardSoundHeaderSize) return Fault(what + ": no sound header");
    UInt32 rate = 0, frames = 0, channels = 1, bits = 8;
    mac::Size headerSize = mac::kStandardSoundHeaderSize;
    if (UInt8(p[20]) == mac::extSH) {
        if (size < mac::kExtendedSoundHeaderSize) return Fault(what + ": short extended header");
        mac::ExtSoundHeader h;
        std::memcpy(&h, p, sizeof h);
        rate = h.sampleRate >> 16, frames = h.numFrames, channels = h.numChannels, bits = h.sampleSize;
        headerSize = mac::kExtendedSoundHeaderSize;
    } else {
        mac::SoundHeader h;
        std::memcpy(&h, p, sizeof h);
        rate = h.sampleRate >> 16, frames = h.length;
    }
    if (rate != 22050 / rateDivisor && rate != 44100 / rateDivisor)
        return Fault(what + ": sample rate " + std::to_string(rate) + " Hz");
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return Fault(what + ": unexpected format");
    const mac::Size bytes = mac::Size(frames * channels * bits / 8);
    if (size < headerSize + bytes) return Fault(what + ": samples missing");
    const double seconds = double(frames) / rate;
    if (seconds < 0.02 || seconds > 10.0 * rateDivisor)
        return Fault(what + ": lasts " + std::to_string(seconds) + " s");
    // Not silent: some sample reaches a tenth of full scale.
    int peak = 0;
    for (mac::Size i = 0; i < mac::Size(frames * channels); ++i) {
        int v = 0;
        if (bits == 8) {
            v = SInt8(p[headerSize + i]) * 256;
        } else {
            SInt16 s;
            std::memcpy(&s, p + headerSize + 2 * i, 2);
            v = s;
        }
        peak = std::max(peak, std::abs(v));
    }
    if (peak < 3277) return Fault(what + " is silent");
    return 0;
}

int CheckEffect(const char* path, char rateDivisor)
{
    SndCommand2 snd;
    const OSErr err = LoadSoundFile(&snd, path, rateDivisor);
    int faults = err != mac::noErr ? Fault(std::string("sound \"") + path + "\" did not load (error " +
                                           std::to_string(err) + ")")
                                   : CheckLoaded(snd, std::string("sound \"") + path + "\"", UInt32(rateDivisor));
    DisposeSound(&snd);
    return faults;
}

int CheckResourceSound(const char* name)
{
    Str255 pname;
    pname[0] = UInt8(std::strlen(name));
    std::memcpy(pname + 1, name, pname[0]);
    SndCommand2 snd;
    // Reported as an alert rather than the end of the check when missing.
    dataPARAMS.reportErrors = 0;
    PushFile();
    SwitchFile(&homeFILE);
    LoadSound(&snd, mac::FourCC("snd "), pname, 0, 1);
    PopFile();
    const int faults = CheckLoaded(snd, std::string("'snd ' \"") + name + "\"");
    DisposeSound(&snd);
    return faults;
}

// A track opens as Ogg Vorbis, decodes to its end and is a loop of 1 to 60 s
// that is not silent.
int CheckTrack(const std::string& file)
{
    CompressedSound track;
    if (!track.Load(file.c_str(), musicFoldURL)) return Fault("track \"" + file + "\" does not open");
    if (track.Format() != 2) return Fault("track \"" + file + "\" is not Ogg Vorbis");
    const SInt32 channels = track.Channels();
    const double rate = double(track.Rate() >> 16);
    std::vector<SInt16> buffer(kStreamBufferBytes / 2);
    SInt64 bytes = 0;
    int peak = 0;
    for (;;) {
        const SInt32 got = track.GetNextBuffer(buffer.data(), int(buffer.size() * 2));
        if (got < 1) break;
        bytes += got;
        for (SInt32 i = 0; i < got / 2; ++i) peak = std::max(peak, std::abs(int(buffer[std::size_t(i)])));
    }
    if (bytes != track.Length()) return Fault("track \"" + file + "\" does not decode to its end");
    const double seconds = double(bytes) / (2.0 * channels * rate);
    if (seconds < 1 || seconds > 60) return Fault("track \"" + file + "\" lasts " + std::to_string(seconds) + " s");
    if (peak < 3277) return Fault("track \"" + file + "\" is silent");
    return 0;
}

}  // namespace

int CheckAudio(const std::string& dataFolder)
{
    namespace fs = std::filesystem;
    // The package's folders, as the game's start-up points at them, and the
    // mixers' settings as the sound device reports them.
    char savedSounds[kFolderPathMax], savedMusic[kFolderPathMax];
    std::memcpy(savedSounds, soundsFoldURL, sizeof savedSounds);
    std::memcpy(savedMusic, musicFoldURL, sizeof savedMusic);
    const AudioPrefs savedPrefs = audioPREFS;
    const std::string package = dataFolder + "/GH3 Audio.gh3data";
    std::snprintf(soundsFoldURL, sizeof soundsFoldURL, "%s/Sounds", package.c_str());
    std::snprintf(musicFoldURL, sizeof musicFoldURL, "%s/Music", package.c_str());
    audioPREFS.sampRate = 44100u << 16;
    audioPREFS.sampSize = 16;
    audioPREFS.stereo = 1;
    audioPREFS.initialized = 1;

    int faults = 0;
    for (const char* name : kEffects) faults += CheckEffect((std::string(name) + ".aiff").c_str(), 1);
    // The whip's swoop is loaded a second time, an octave down.
    faults += CheckEffect("Henchmen/Whip Swoop.aiff", 2);
    for (const char* name : kResourceSounds) faults += CheckResourceSound(name);

    for (const char* name : kTracks) {
        if (!fs::is_regular_file(fs::path(musicFoldURL) / (std::string(name) + ".ogg")))
            faults += Fault(std::string("track \"") + name + ".ogg\" is missing");
    }
    std::vector<std::string> tracks;
    std::error_code ec;
    for (fs::directory_iterator it(musicFoldURL, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ogg") tracks.push_back(it->path().filename().string());
    if (ec) faults += Fault(std::string("the music folder cannot be listed: ") + ec.message());
    for (const std::string& file : tracks) faults += CheckTrack(file);

    audioPREFS = savedPrefs;
    std::memcpy(soundsFoldURL, savedSounds, sizeof savedSounds);
    std::memcpy(musicFoldURL, savedMusic, sizeof savedMusic);
    return faults;
}
