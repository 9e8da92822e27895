#include "engine/app/Prefs.h"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/Appl.h"
#include "engine/app/DialogUtils.h"
#include "engine/app/Dialogs.h"
#include "engine/app/Engine.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputDevices.h"
#include "engine/app/Keys.h"
#include "engine/app/Launch.h"
#include "engine/app/NibDialogs.h"
#include "engine/gfx/PictureUtils.h"
#include "engine/gfx/PixelTools.h"
#include "engine/app/OpenGL.h"
#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/core/TextUtils.h"
#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Menus.h"
#include "platform/OSUtils.h"
#include "platform/Time.h"
#include "platform/Windows.h"

MainPrefs mainPREFS{0, 0};
SInt8 monitorMODE = 0;
UInt8 prefsNEW = 0;
UInt8 prefsWARNING = 0;
FileClass prefsFILE;
FileClass prefsFOLD;
UInt8 _prefsLoaded = 0;
UInt8 _audioPrefsLoaded = 0;

namespace {

// The copy of the stored audio fields that Revert goes back to.
AudioPrefs audioBACKUP{};

constexpr OSType kPrefsType = mac::FourCC("????");

// The file's name: the preferences name followed by ".plist".
void PrefsFileName(Str255 name)
{
    CopyString(APPL.prefsName, name);
    AddString(".plist"_p, name);
}

// Magnitudes beyond this are read as this: far outside every stored range, so
// the readers clamp them like any other value that is too large.
constexpr SInt64 kDecimalCeiling = 1000000000000LL;

// A strict decimal: an optional '-', then at least one digit, nothing else.
// The toolbox conversion would turn any text into some number.
bool ParseDecimal(const unsigned char* text, SInt64* out)
{
    int n = text[0];
    int i = 1;
    bool negative = false;
    if (i <= n && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i > n) return false;
    SInt64 value = 0;
    for (; i <= n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (value < kDecimalCeiling) value = value * 10 + (text[i] - '0');
    }
    if (value > kDecimalCeiling) value = kDecimalCeiling;
    *out = negative ? -value : value;
    return true;
}

// Reads the integer `key` of `dict`: false when it is missing or not a
// decimal (the caller's value then stays).
bool ReadDecimal(PlistTag* dict, const char* key, SInt64* value)
{
    PlistTag* node = dict->FindNumber(key, 0);
    return node && ParseDecimal(node->value, value);
}

// Reads the integer `key` of `dict` into `field`, clamped to [low, high], so
// that a hand-edited file cannot hand the mixers a value they cannot use. A
// missing or malformed key leaves `field` as it is.
template <typename T>
void ReadInteger(PlistTag* dict, const char* key, T& field, SInt64 low, SInt64 high)
{
    SInt64 value = 0;
    if (ReadDecimal(dict, key, &value)) field = T(value < low ? low : value > high ? high : value);
}

void ReadFlag(PlistTag* dict, const char* key, UInt8& field)
{
    unsigned char b = field;
    dict->GetBoolean(key, &b, 0);  // only "true/" and "false/" change it
    field = b ? 1 : 0;
}

// The stored audio keys, visited in their order with the fields that hold
// them. A visitor has Flag(key, member), Integer(key, member, low, high),
// Size(key, member), Voices(key, member) and Rate(key, member).
template <typename Visitor>
void VisitAudioKeys(Visitor&& v)
{
    v.Flag("Sound On", &AudioPrefs::soundOn);
    v.Flag("Music On", &AudioPrefs::musicOn);
    v.Integer("Sound Volume", &AudioPrefs::soundVol, 0, 256);
    v.Integer("Music Volume", &AudioPrefs::musicVol, 0, 256);
    v.Size("Sample Size", &AudioPrefs::sampSize);
    v.Rate("Sample Rate", &AudioPrefs::sampRate);
    v.Flag("Stereo", &AudioPrefs::stereo);
    v.Integer("Preset", &AudioPrefs::preset, 0, 127);
    v.Voices("Num Channels", &AudioPrefs::numChans);
    v.Flag("Interpolation", &AudioPrefs::interpFilter);
    v.Flag("Smoothing", &AudioPrefs::smoothFilter);
    v.Flag("Sound Echos", &AudioPrefs::soundEchos);
    v.Flag("Music Echos", &AudioPrefs::musicEchos);
    v.Flag("Fake Stereo", &AudioPrefs::fakeStereo);
}

template <typename T>
using AudioField = T AudioPrefs::*;

// The mixers run at 22050 Hz or 44100 Hz, the two rates an output is driven
// at; a stored rate becomes the nearer of them (the midpoint, 33075 Hz, goes
// up).
constexpr UInt32 kRateMidpoint = kRate22050 / 2 + kRate44100 / 2;

struct AudioReader {
    PlistTag* dict;
    AudioPrefs& a;
    void Flag(const char* key, AudioField<UInt8> m) { ReadFlag(dict, key, a.*m); }
    template <typename T>
    void Integer(const char* key, AudioField<T> m, SInt64 low, SInt64 high)
    {
        ReadInteger(dict, key, a.*m, low, high);
    }
    // 8 or 16 bits; any other size is taken as 16.
    void Size(const char* key, AudioField<UInt8> m)
    {
        SInt64 value = 0;
        if (ReadDecimal(dict, key, &value)) a.*m = value == 8 ? 8 : 16;
    }
    // 2, 4, 6 or 8 voices: the nearest, an odd count going down.
    void Voices(const char* key, AudioField<UInt8> m)
    {
        SInt64 value = 0;
        if (!ReadDecimal(dict, key, &value)) return;
        if (value < 2) value = 2;
        if (value > 8) value = 8;
        a.*m = UInt8(value / 2 * 2);
    }
    void Rate(const char* key, AudioField<UInt32> m)
    {
        // Written as the signed decimal of the 32-bit pattern; the unsigned
        // decimal is read too. Wider numbers are no rate at all.
        SInt64 value = 0;
        if (!ReadDecimal(dict, key, &value) || value < -2147483648LL || value > 4294967295LL) return;
        a.*m = UInt32(value) < kRateMidpoint ? kRate22050 : kRate44100;
    }
};

struct AudioWriter {
    PlistTag* dict;
    const AudioPrefs& a;
    void Flag(const char* key, AudioField<UInt8> m) { dict->SetBoolean(key, a.*m); }
    template <typename T>
    void Integer(const char* key, AudioField<T> m, SInt64, SInt64)
    {
        dict->SetNumber(key, SInt32(a.*m));
    }
    void Size(const char* key, AudioField<UInt8> m) { dict->SetNumber(key, a.*m); }
    void Voices(const char* key, AudioField<UInt8> m) { dict->SetNumber(key, a.*m); }
    void Rate(const char* key, AudioField<UInt32> m) { dict->SetNumber(key, SInt32(a.*m)); }
};

// Copies the stored fields from one record to another.
struct AudioCopier {
    const AudioPrefs& from;
    AudioPrefs& to;
    template <typename T>
    void Flag(const char*, AudioField<T> m)
    {
        to.*m = from.*m;
    }
    template <typename T>
    void Integer(const char*, AudioField<T> m, SInt64, SInt64)
    {
        to.*m = from.*m;
    }
    template <typename T>
    void Size(const char*, AudioField<T> m)
    {
        to.*m = from.*m;
    }
    template <typename T>
    void Voices(const char*, AudioField<T> m)
    {
        to.*m = from.*m;
    }
    template <typename T>
    void Rate(const char*, AudioField<T> m)
    {
        to.*m = from.*m;
    }
};

bool PrefsOpen() { return prefsFILE.open != 0; }

// The saves of one command (SavePrefs, a new file, the audio settings' OK)
// report a failure once: the first error, when the outermost scope ends. The
// file layer replaces the file only once the new one is written whole, so a
// failed save leaves the old file as it was.
SInt16 saveDepth = 0;
OSErr saveFailure = mac::noErr;

void ReportSaveFailure(OSErr err)
{
    Str255 name;
    PrefsFileName(name);
    ParamText_(name, nullptr, nullptr, nullptr);
    ErrorDialog("The file \"^0\" could not be saved.  Your preferences are unchanged."_p, short(err), 0, 0);
}

class SaveScope {
public:
    SaveScope() { ++saveDepth; }
    ~SaveScope()
    {
        if (--saveDepth > 0 || saveFailure == mac::noErr) return;
        const OSErr err = saveFailure;
        saveFailure = mac::noErr;
        ReportSaveFailure(err);
    }
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;
};

// The text the file holds on disk as this program last read or wrote it (""
// unknown). A save that would write that same text again writes nothing:
// quitting with unchanged settings then costs no write and no flush to the
// disk. After a failed save the open file's contents are no longer what the
// disk holds, so nothing read is taken for it until a save succeeds.
std::string prefsTEXT;
bool prefsUNSAVED = false;

std::string TextOf(const TextBuffer& buffer)
{
    const unsigned char* start = buffer.Start();
    return start ? std::string(reinterpret_cast<const char*>(start), std::size_t(buffer.DataSize())) : std::string();
}

// Writes root into the preferences file, reported once by the outermost
// save; the save's result.
OSErr SavePrefsTree(PlistTag& root)
{
    SaveScope scope;
    const OSErr err = WritePrefsTree(root);
    if (err != mac::noErr && saveFailure == mac::noErr) saveFailure = err;
    return err;
}

// The creation errors that mean a locked or write-protected place.
bool LockedVolumeError(OSErr err)
{
    return err == -44 || err == -46 || err == -61 || err == -20 || err == -5000 || err == -5031 || err == -54;
}

// The defaults of a new file, without touching the file. "Graphics Mode"
// asks the renderer (a window with OpenGL made and dropped), so a caller that
// may find the value in the file leaves it out and asks only when it is not.
void DefaultDisplayPrefs(bool graphicsMode = true)
{
    monitorMODE = kMonitorAsk;
    mainPREFS.SetFullScreen(1);
    if (graphicsMode) mainPREFS.SetGraphicsMode(FastOpenGLRenderer() ? 0 : 1);
}

void SetAudioDefaults(AudioPrefs& a)
{
    a.soundOn = 1;
    a.musicOn = 1;
    a.soundVol = 192;
    a.musicVol = 192;
    a.sampSize = 16;
    a.sampRate = kRate44100;
    a.stereo = 1;
    a.preset = 4;
    a.numChans = 8;
    a.interpFilter = 1;
    a.smoothFilter = 0;
    a.soundEchos = 1;
    a.musicEchos = 1;
    a.fakeStereo = 0;
}

}  // namespace

SInt8 MainPrefs::MonitorMode() const { return monitorMODE; }

// --- The audio record --------------------------------------------------------

void AudioPrefs::New()
{
    SetAudioDefaults(*this);
    // The file keeps the nominal defaults; the device may lower them below.
    if (PrefsOpen()) Save();
    CheckSupport();
}

void AudioPrefs::Load()
{
    if (_audioPrefsLoaded) {
        DebugDialog("AudioPrefs::Load() should be called only once.  Use AudioPrefs::Revert() instead."_p, ""_p, 0);
        return;
    }
    PlistTag root;
    if (LoadPrefsTree(root)) {
        if (PlistTag* dict = root.FindDictionary("Audio Prefs", 0)) VisitAudioKeys(AudioReader{dict, *this});
    }
    CheckSupport();
    _audioPrefsLoaded = 1;
    Init();
    Backup();
}

void AudioPrefs::Save()
{
    SaveScope scope;
    if (PrefsOpen()) {
        PlistTag root;
        if (LoadPrefsTree(root)) {
            if (PlistTag* dict = root.FindDictionary("Audio Prefs", 1)) {
                VisitAudioKeys(AudioWriter{dict, *this});
                SavePrefsTree(root);
            }
        }
    }
    Backup();
}

void AudioPrefs::Backup() { VisitAudioKeys(AudioCopier{*this, audioBACKUP}); }

void AudioPrefs::Revert()
{
    {
        RegionLock hold(MixerSettingsRegion());
        VisitAudioKeys(AudioCopier{audioBACKUP, *this});
    }
    CheckSupport();
    Init();
}

// --- The file ---------------------------------------------------------------

namespace {

// The keys of the engine in the file's root dictionary.
constexpr const char* kEngineRootKeys[] = {"Monitor Mode", "Full Screen", "Graphics Mode", "Audio Prefs",
                                           "Online Prefs"};

bool KeyIs(const unsigned char* key, const char* name)
{
    return std::strlen(name) == key[0] && std::memcmp(key + 1, name, key[0]) == 0;
}

// Whether key is name with exactly one byte changed (the same length).
bool OneByteFrom(const unsigned char* key, const char* name)
{
    if (std::strlen(name) != key[0]) return false;
    int changed = 0;
    for (UInt8 i = 0; i < key[0]; ++i) changed += key[1 + i] != UInt8(name[i]);
    return changed == 1;
}

// A key of the file held against the names known at its level: one of them,
// one of them with a byte changed on the disk (damage), or anything else (a
// stranger's key, kept). Its calls also serve the audio keys' visitor.
struct KeyJudge {
    const unsigned char* key;
    bool known = false;
    bool near = false;
    void Name(const char* name)
    {
        known = known || KeyIs(key, name);
        near = near || OneByteFrom(key, name);
    }
    bool Damaged() const { return !known && near; }
    template <typename M>
    void Flag(const char* k, M)
    {
        Name(k);
    }
    template <typename M>
    void Integer(const char* k, M, SInt64, SInt64)
    {
        Name(k);
    }
    template <typename M>
    void Size(const char* k, M)
    {
        Name(k);
    }
    template <typename M>
    void Voices(const char* k, M)
    {
        Name(k);
    }
    template <typename M>
    void Rate(const char* k, M)
    {
        Name(k);
    }
};

void RootNames(KeyJudge& judge)
{
    for (const char* k : kEngineRootKeys) judge.Name(k);
    for (SInt16 i = 0; const char* k = APPL.customPrefsKey(i); ++i) judge.Name(k);
}

void AudioNames(KeyJudge& judge) { VisitAudioKeys(judge); }

// Removes the children of dict whose keys are damaged names of its level;
// whether any was.
bool DropDamagedKeys(PlistTag* dict, void (*names)(KeyJudge& judge))
{
    bool dropped = false;
    for (UInt16 i = dict ? dict->NumChildren() : 0; i-- > 0;) {
        PlistTag* child = dict->GetChild(i);
        KeyJudge judge{child->name};
        names(judge);
        if (!judge.Damaged()) continue;
        child->Delete();
        dropped = true;
    }
    return dropped;
}

// Whether the text ends as a whole property list does: its last tag, past
// any blank, closes the root.
bool EndsWhole(const TextBuffer& text)
{
    std::string_view bytes(reinterpret_cast<const char*>(text.Start()), size_t(text.DataSize()));
    const size_t last = bytes.find_last_not_of(std::string_view(" \t\r\n\0", 5));
    if (last == std::string_view::npos) return false;
    bytes = bytes.substr(0, last + 1);
    return bytes.ends_with("</dict>") || bytes.ends_with("</plist>");
}

}  // namespace

OSErr WritePrefsTree(PlistTag& root)
{
    TextBuffer buffer;
    root.SaveBuffer(&buffer);
    std::string text = TextOf(buffer);
    if (!text.empty() && text == prefsTEXT) return mac::noErr;
    const OSErr err = buffer.SaveFile(&prefsFILE);
    prefsUNSAVED = err != mac::noErr;
    prefsTEXT = err == mac::noErr ? std::move(text) : std::string();
    return err;
}

bool LoadPrefsTree(PlistTag& root, bool* whole)
{
    if (whole) *whole = false;
    if (!PrefsOpen()) return false;
    SInt64 size = 0;
    if (mac::FSGetForkSize(prefsFILE.refNum, &size) != mac::noErr) return false;
    if (size > kMaxPrefsFileSize) return true;  // damaged: nothing worth keeping
    OSErr err = root.LoadFile(&prefsFILE);
    // -1 is a file without a "<dict>": damaged, so read as empty. Any other
    // error means the file could not be read, and nobody may write over it.
    prefsTEXT.clear();
    if (err != 0 && err != -1) return false;
    // When the application names its keys, a key nobody knows that is one
    // byte from a known key of its length is that key's name damaged on the
    // disk: the setting it named takes its default like any other damage,
    // and the key goes. Any other key is a stranger's and is kept.
    bool unknown = false;
    if (APPL.customPrefsKey) {
        unknown = DropDamagedKeys(&root, RootNames);
        unknown = DropDamagedKeys(root.FindDictionary("Audio Prefs", 0), AudioNames) || unknown;
    }
    TextBuffer text;
    const bool textRead = text.LoadFile(&prefsFILE) == 0;
    if (textRead && !prefsUNSAVED) prefsTEXT = TextOf(text);
    if (whole && err == 0) *whole = textRead && EndsWhole(text) && !unknown;
    return true;
}

void FindPrefsFolder(FileClass* folder)
{
    SInt32 response = 0;
    SInt16 volume = 0;
    SInt32 dirID = 0;
    if (mac::Gestalt(mac::FourCC("fold"), &response) != mac::noErr ||
        !(response & (1 << mac::gestaltFindFolderPresent)) ||
        mac::FindFolder(mac::kOnSystemDisk, mac::kPreferencesFolderType, mac::kDontCreateFolder, &volume, &dirID) !=
            mac::noErr) {
        ErrorDialog("Unable to locate the Preferences folder."_p, "FindPrefsFolder()"_p, 0, 1);
        return;
    }
    if (!folder) return;
    // The pair (volume, parent directory) addresses the folder's contents.
    folder->spec.vRefNum = volume;
    folder->spec.parID = dirID;
    folder->dirID = dirID;
    folder->folder = 1;
    folder->open = 1;
    folder->found = 1;
}

void OpenPrefsFile()
{
    Str255 name;
    PrefsFileName(name);
    ParamText_(name, nullptr, nullptr, nullptr);
    if (!prefsFOLD.found) FindPrefsFolder(&prefsFOLD);
    ParamText_(APPL.prefsName, nullptr, nullptr, nullptr);

    bool created = false;
    OSErr err = FindFile(&prefsFILE, name, &prefsFOLD, kAnyType, kAnyType, 1);
    if (err == -1 || (err == mac::noErr && !prefsFILE.found)) {
        err = CreateFile(&prefsFILE, name, &prefsFOLD, kPrefsType, kPrefsType, 0);
        if (LockedVolumeError(err)) {
            prefsFILE.open = 0;
            prefsFILE.found = 0;
            return;
        }
        if (err != mac::noErr) {
            ErrorDialog("Unable to create a new \"^0\" file."_p, "OpenPrefsFile()"_p, 0, 1);
            return;
        }
        // The file's name extension stays as it is: this system shows it.
        prefsNEW = 1;
        created = true;
    } else if (err != mac::noErr) {
        ErrorDialog("The file \"^0\" could not be opened."_p, "OpenPrefsFile()"_p, 0, 1);
        return;
    }
    if (OpenFile(&prefsFILE, 1, 1, 0) != mac::noErr) {
        ErrorDialog("The file \"^0\" could not be opened."_p, "OpenPrefsFile()"_p, 0, 1);
        return;
    }
    if (created) NewPrefs();
}

void NewPrefs()
{
    SaveScope scope;
    DefaultDisplayPrefs();
    if (APPL.hasOnlinePrefs) NewOnlinePrefs();
    audioPREFS.New();
    APPL.NewCustomPrefs();
    SavePrefs();
}

void LoadPrefs()
{
    if (_prefsLoaded) {
        DebugDialog("LoadPrefs() should be called only once."_p, ""_p, 0);
        return;
    }
    Str255 name;
    PrefsFileName(name);
    ParamText_(name, nullptr, nullptr, nullptr);
    PushFile();

    if (!PrefsOpen()) OpenPrefsFile();
    if (!PrefsOpen()) {
        // Nowhere to keep the settings: run on the defaults of a new file, so
        // that the audio record is set up and sounds can be loaded.
        DefaultDisplayPrefs();
        audioPREFS.New();
        APPL.NewCustomPrefs();
        audioPREFS.Load();
        _prefsLoaded = 1;
        PopFile();
        return;
    }

    // What an existing file lacks, or holds in a form that cannot be read,
    // takes the default of a new file rather than zero.
    if (!prefsNEW) {
        DefaultDisplayPrefs(false);
        SetAudioDefaults(audioPREFS);
    }
    PlistTag root;
    bool whole = false;
    bool graphicsModeRead = false;
    const bool read = LoadPrefsTree(root, &whole);
    if (!prefsNEW && !whole) {
        // What it could not give keeps its default, as the player is told.
        ParamText_(name, nullptr, nullptr, nullptr);
        AlertDialog(
            "The preferences file \"^0\" is damaged or could not be read.  The settings it does not give "
            "are set to their defaults."_p,
            nullptr, "OK"_p);
    }
    if (read) {
        ReadInteger(&root, "Monitor Mode", monitorMODE, kMonitorSwitch, kMonitorNever);
        UInt8 full = mainPREFS.FullScreen();
        ReadFlag(&root, "Full Screen", full);
        mainPREFS.SetFullScreen(full);
        unsigned char mode = 2;  // neither value: the file does not give it
        root.GetBoolean("Graphics Mode", &mode, 0);
        if (mode <= 1) mainPREFS.SetGraphicsMode(mode);
        graphicsModeRead = mode <= 1;
        if (APPL.hasOnlinePrefs) LoadOnlinePrefs(root);
    }
    if (!prefsNEW && !graphicsModeRead) mainPREFS.SetGraphicsMode(FastOpenGLRenderer() ? 0 : 1);
    audioPREFS.Load();
    APPL.LoadCustomPrefs();
    _prefsLoaded = 1;
    PopFile();
}

void SavePrefs()
{
    if (!PrefsOpen()) return;
    SaveScope scope;
    PlistTag root;
    // A file that cannot be read back is not written over: the keys of others
    // in it would be lost.
    if (!LoadPrefsTree(root)) return;
    root.SetNumber("Monitor Mode", monitorMODE);
    root.SetBoolean("Full Screen", mainPREFS.FullScreen());
    root.SetBoolean("Graphics Mode", mainPREFS.GraphicsMode());
    SavePrefsTree(root);
    if (APPL.hasOnlinePrefs) SaveOnlinePrefs();
    audioPREFS.Save();
    APPL.SaveCustomPrefs();
}

void CheckPrefsLockedVolume()
{
    if (prefsWARNING || !_prefsLoaded) return;
    // Nothing can be saved when the file could not be created or opened (a
    // folder nobody may write into never counts as a locked volume here), or
    // when the file itself is locked.
    if (PrefsOpen() && !CheckFileLockedVolume(&prefsFILE)) return;
    Beep();
    ParamText_(APPL.name, nullptr, nullptr, nullptr);
    dlogPARAMS.width = -16;
    dlogPARAMS.height = -32;
    dlogPARAMS.iconID = 2016;
    AlertDialog(
        "Your preferences cannot be saved because the volume is locked.  It is recommended that you copy ^0 to "
        "your hard drive."_p,
        ""_p, "OK"_p);
    prefsWARNING = 1;
}

// --- Online settings (dormant) ------------------------------------------------

void LoadOnlinePrefs(PlistTag& root) { root.FindDictionary("Online Prefs", 1); }

void SaveOnlinePrefs()
{
    SaveScope scope;
    PlistTag root;
    if (!LoadPrefsTree(root)) return;
    if (root.FindDictionary("Online Prefs", 1)) SavePrefsTree(root);
}

void NewOnlinePrefs() { SaveOnlinePrefs(); }

// --- Music around a mixer change ---------------------------------------------

void StopActiveMusic()
{
    using Link = AtomicItemListTemplate<Music*>::Link;
    audioVars.musicWasPlaying.ManualInit(UInt32(musicLIST.Size()));
    UInt32 i = 0;
    for (Link* l = musicLIST.First(); l && i < audioVars.musicWasPlaying.Size(); l = musicLIST.Next(l), ++i) {
        Music* music = l->item;
        audioVars.musicWasPlaying[i] = music && music->Playing() ? 1 : 0;
        if (music) StopMusic(music);
    }
}

void StartActiveMusic()
{
    using Link = AtomicItemListTemplate<Music*>::Link;
    if (audioVars.musicWasPlaying.Size() == 0) return;
    UInt32 i = 0;
    for (Link* l = musicLIST.First(); l && i < audioVars.musicWasPlaying.Size(); l = musicLIST.Next(l), ++i)
        if (audioVars.musicWasPlaying[i] && l->item) PlayMusic(l->item, true);
}

// --- The preferences dialogs ---------------------------------------------------

SndCommand2 testSnd{};
DAZAVavu testSong;

namespace {

constexpr UInt16 kMouseAndKeys = mac::mDownMask | mac::mUpMask | mac::keyDownMask | mac::keyUpMask | mac::autoKeyMask;

// The force-feedback drivers the disabled force-feedback button would offer.
constexpr const char* kForceFeedbackDriverURL = "https://gloamhold.example.org/force-feedback/";

mac::ControlRef Control(mac::WindowRef window, OSType command) { return GetControlByCommand(window, command); }

mac::ControlRef Control(mac::WindowRef window, const char (&command)[5])
{
    return GetControlByCommand(window, mac::FourCC(command));
}

UInt32 CommandOf(mac::ControlRef control)
{
    UInt32 command = 0;
    if (control) mac::GetControlCommandID(control, &command);
    return command;
}

// A button's icon, when one is registered under the code; a missing icon
// leaves the button with its title alone.
void SetIcon(mac::ControlRef control, OSType code)
{
    IconRef ref = nullptr;
    if (!control || GetIconRef(APPL.creator, code, &ref) != mac::noErr) return;
    ReleaseIconRef(ref);
    SetControlIconCode(control, code);
}

void SetActive(mac::ControlRef control, bool on)
{
    if (!control) return;
    if (on) mac::ActivateControl(control);
    else mac::DeactivateControl(control);
}

// The two radio buttons of the 'graf' group: index 1 is graphics mode 0.
mac::ControlRef GraphicsRadio(mac::WindowRef window, UInt16 index)
{
    mac::ControlRef group = Control(window, "graf");
    mac::ControlRef radio = nullptr;
    if (!group || mac::GetIndexedSubControl(group, index, &radio) != mac::noErr) return nullptr;
    return radio;
}

void ShowGraphicsMode(mac::WindowRef window, UInt8 mode)
{
    if (mac::ControlRef first = GraphicsRadio(window, 1)) mac::SetControl32BitValue(first, mode == 0 ? 1 : 0);
    if (mac::ControlRef second = GraphicsRadio(window, 2)) mac::SetControl32BitValue(second, mode == 0 ? 0 : 1);
}

void EndDialog(mac::WindowRef window) { mac::QuitAppModalLoopForWindow(window); }

void OfferForceFeedbackDrivers(mac::WindowRef parent)
{
    Beep();
    Str255 url;
    CToPStr(kForceFeedbackDriverURL, url);
    dlogPARAMS.height = -24;
    dlogPARAMS.parent = parent;
    dlogPARAMS.sheet = 1;
    const UInt32 hit = LaunchURLDialog(
        "No joystick with force-feedback support was found.  The latest drivers for your joystick are available "
        "for Mac OS X from the following link:"_p,
        url, "Later"_p, 1);
    if (hit == kDialogCancel && !mainWIND) urlDialogHIT = 1;
}

OSStatus MainPrefsHandler(mac::EventHandlerCallRef, mac::EventRef event, void*)
{
    if (!event || mac::GetEventClass(event) != mac::kEventClassControl ||
        mac::GetEventKind(event) != mac::kEventControlHit)
        return mac::eventNotHandledErr;
    mac::WindowRef window = event->window;
    mac::ControlRef control = event->control;
    // A radio button of the graphics group: the other one goes off.
    if (control && mac::GetSuperControl(control) == Control(window, "graf")) {
        ShowGraphicsMode(window, control == GraphicsRadio(window, 1) ? 0 : 1);
        return mac::eventNotHandledErr;
    }
    switch (CommandOf(control)) {
    case mac::FourCC("inpu"):
        InputDevicesDialog(window);
        if (urlDialogHIT) EndDialog(window);
        break;
    case mac::FourCC("rumb"):
        if (forceREADY) ForceFeedbackDialog();
        else OfferForceFeedbackDrivers(window);
        if (urlDialogHIT) EndDialog(window);
        break;
    case mac::FourCC("audi"):
        AudioPrefsDialog(window);
        break;
    case mac::FourCC("game"):
        if (APPL.hasGamePrefs) APPL.PrefsDialog(window);
        break;
    case mac::FourCC("keys"):
        if (APPL.hasKeyboardPrefs) APPL.KeyboardDialog();
        break;
    default:
        break;
    }
    return mac::eventNotHandledErr;
}

// --- The audio settings' working state.

struct AudioDialog {
    mac::WindowRef window = nullptr;
    NumberParams percent{0, 100, 0, 0, 2};
    UInt8 testLeftLoud = 1;  // the test sound alternates sides
};
AudioDialog audioDLOG;

void PlayTestSound()
{
    const SInt16 loud = 256;
    const SInt16 soft = 64;
    const bool left = audioDLOG.testLeftLoud != 0;
    PlaySound_Stereo(&testSnd, NextChan(), &mainRECT, 256, 60, left ? loud : soft, left ? soft : loud);
    audioDLOG.testLeftLoud = left ? 0 : 1;
}

void ShowPercent(mac::ControlRef field, SInt16 percent)
{
    if (!field) return;
    Str255 text;
    text[0] = 0;
    AddNumToString(percent, text);
    SetControlText(field, text);
}

// A volume's slider and field show `percent`; the volume follows.
void SetVolumeFromPercent(bool music, SInt16 percent)
{
    mac::WindowRef w = audioDLOG.window;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    mac::SetControl32BitValue(Control(w, music ? "mvol" : "svol"), percent);
    ShowPercent(Control(w, music ? "mprc" : "sprc"), percent);
    {
        RegionLock hold(MixerSettingsRegion());
        if (music)
            audioPREFS.musicVol = PercentToVolume(percent);
        else
            audioPREFS.soundVol = PercentToVolume(percent);
    }
    if (music) UpdateMusicVolume();
}

void ShowOnOff(bool music)
{
    mac::WindowRef w = audioDLOG.window;
    const bool on = music ? audioPREFS.musicOn : audioPREFS.soundOn;
    SetActive(Control(w, music ? "mvol" : "svol"), on);
    SetActive(Control(w, music ? "mprc" : "sprc"), on);
}

OSStatus AudioPrefsHandler(mac::EventHandlerCallRef, mac::EventRef event, void*)
{
    if (!event || mac::GetEventClass(event) != mac::kEventClassControl) return mac::eventNotHandledErr;
    mac::ControlRef control = event->control;
    const UInt32 command = CommandOf(control);
    if (mac::GetEventKind(event) == mac::kEventControlSetFocusPart) {
        // A percentage field gets or loses the focus: its (constrained) text
        // sets the slider and the volume.
        if (command == mac::FourCC("sprc") || command == mac::FourCC("mprc")) {
            const bool music = command == mac::FourCC("mprc");
            ConstrainNumberField(control, &audioDLOG.percent);
            SetVolumeFromPercent(music, SInt16(GetControlTextAsNumber(control)));
            if (!music) PlayTestSound();
        }
        return mac::eventNotHandledErr;
    }
    if (mac::GetEventKind(event) != mac::kEventControlHit) return mac::eventNotHandledErr;
    switch (command) {
    case mac::FourCC("svol"):
    case mac::FourCC("mvol"):
        SetVolumeFromPercent(command == mac::FourCC("mvol"), SInt16(mac::GetControl32BitValue(control)));
        break;
    case mac::FourCC("schk"):
        audioPREFS.soundOn = mac::GetControl32BitValue(control) ? 1 : 0;
        ShowOnOff(false);
        if (audioPREFS.soundOn) {
            InitSoundMixer();
            PlayTestSound();
        } else {
            DisposeSoundMixer();
        }
        break;
    case mac::FourCC("mchk"):
        audioPREFS.musicOn = mac::GetControl32BitValue(control) ? 1 : 0;
        ShowOnOff(true);
        if (audioPREFS.musicOn) {
            InitMusicMixer();
            StartActiveMusic();
        } else {
            DisposeMusicMixer();
            StopActiveMusic();
        }
        break;
    case mac::FourCC("chan"): {
        SInt32 item = mac::GetControl32BitValue(control);
        if (item < 1) item = 1;
        if (item > 4) item = 4;
        audioPREFS.numChans = UInt8(item * 2);
        DisposeSoundChans();
        InitSoundChans();
        break;
    }
    case mac::FourCC("icon"):
        PlayTestSound();
        break;
    default:
        break;
    }
    return mac::eventNotHandledErr;
}

// After Cancel the settings go back; the mixers and voices follow them.
void MatchMixersToSettings(UInt8 voicesAtOpening)
{
    if (audioPREFS.soundOn && !s_mixerInited) InitSoundMixer();
    if (!audioPREFS.soundOn && s_mixerInited) DisposeSoundMixer();
    if (audioPREFS.musicOn && !m_mixerInited) {
        InitMusicMixer();
        StartActiveMusic();
    }
    if (!audioPREFS.musicOn && m_mixerInited) {
        DisposeMusicMixer();
        StopActiveMusic();
    }
    if (audioPREFS.numChans != voicesAtOpening) {
        DisposeSoundChans();
        InitSoundChans();
    }
}

const mac::EventTypeSpec kHitTypes[] = {{mac::kEventClassControl, mac::kEventControlHit},
                                        {mac::kEventClassControl, mac::kEventControlSetFocusPart}};

void HandlerFailed(OSStatus err)
{
    Str255 code;
    code[0] = 0;
    AddNumToString(err, code);
    AlertDialog("InstallWindowEventHandler() failed."_p, code, "OK"_p);
}

mac::WindowRef EngineNibWindow(const char* name)
{
    if (!HVEngineNIB) LoadHVEngineNib();
    return GetNibWindow(HVEngineNIB, name);
}

}  // namespace

SInt16 VolumeToPercent(SInt16 volume) { return SInt16(SInt32(volume) * 100 / 256); }

SInt16 PercentToVolume(SInt16 percent) { return StretchNum(percent, 100, 256); }

mac::WindowRef NewMainPrefsWindow()
{
    mac::WindowRef window = EngineNibWindow("Main Prefs");
    if (!window) return nullptr;
    if (OSStatus err = mac::InstallWindowEventHandler(window, MainPrefsHandler, 1, kHitTypes, nullptr, nullptr)) {
        HandlerFailed(err);
        mac::DisposeWindow(window);
        return nullptr;
    }
    Str255 title;
    CopyString(APPL.name, title);
    AddString(" Preferences"_p, title);
    mac::SetWTitle(window, title);

    if (mac::ControlRef quit = Control(window, "quit")) mac::HideControl(quit);
    if (mac::ControlRef rumble = Control(window, "rumb")) {
        SetIcon(rumble, mac::FourCC("fdbk"));
        mac::DisableControl(rumble);
    }
    SetIcon(Control(window, "inpu"), mac::FourCC("gmpd"));

    // The optional buttons, right of 'audi', 8 pixels apart; the window grows
    // by one button's room for each and keeps its centre.
    mac::ControlRef audio = Control(window, "audi");
    SetIcon(audio, mac::FourCC("audi"));
    struct Extra {
        UInt8 offered;
        const unsigned char* title;
        OSType command;
        OSType icon;
    };
    const Extra extras[] = {{APPL.hasOnlinePrefs, "Online"_p, mac::FourCC("onln"), mac::FourCC("onln")},
                            {APPL.hasGamePrefs, "Game"_p, mac::FourCC("game"), APPL.creator},
                            {APPL.hasKeyboardPrefs, "Keys"_p, mac::FourCC("keys"), mac::FourCC("kbrd")}};
    SInt16 added = 0;
    Rect previous{};
    if (audio) mac::GetControlBounds(audio, &previous);
    for (const Extra& e : extras) {
        if (!e.offered) continue;
        added = SInt16(added + kPrefsButtonWidth);
        if (!audio) continue;
        const SInt16 width = SInt16(previous.right - previous.left);
        Rect r{previous.top, SInt16(previous.right + 8), previous.bottom, SInt16(previous.right + 8 + width)};
        mac::ControlRef button = mac::NewControlOfKind(window, &r, mac::kControlKindBevelButton, e.title, 0, 0, 0);
        if (button) {
            mac::SetControlCommandID(button, e.command);
            SetIcon(button, e.icon);
        }
        previous = r;
    }
    if (added) {
        Rect frame{};
        mac::GetWindowBounds(window, mac::kWindowContentRgn, &frame);
        const SInt16 width = SInt16(frame.right - frame.left + added);
        mac::SizeWindow(window, width, SInt16(frame.bottom - frame.top), false);
        mac::MoveWindow(window, SInt16(frame.left - added / 2), frame.top, false);
    }

    if (mac::ControlRef full = Control(window, "full")) mac::SetControl32BitValue(full, mainPREFS.FullScreen());
    ShowGraphicsMode(window, mainPREFS.GraphicsMode());
    return window;
}

mac::WindowRef NewAudioPrefsWindow()
{
    mac::WindowRef window = EngineNibWindow("Audio Settings");
    if (!window) return nullptr;
    audioDLOG.window = window;
    SetIcon(Control(window, "icon"), mac::FourCC("audi"));
    mac::SetControl32BitValue(Control(window, "schk"), audioPREFS.soundOn);
    mac::SetControl32BitValue(Control(window, "mchk"), audioPREFS.musicOn);
    for (OSType name : {mac::FourCC("svol"), mac::FourCC("mvol")}) {
        mac::ControlRef slider = Control(window, name);
        mac::SetControl32BitMinimum(slider, 0);
        mac::SetControl32BitMaximum(slider, 100);
    }
    mac::SetControl32BitValue(Control(window, "svol"), VolumeToPercent(audioPREFS.soundVol));
    mac::SetControl32BitValue(Control(window, "mvol"), VolumeToPercent(audioPREFS.musicVol));
    ShowPercent(Control(window, "sprc"), VolumeToPercent(audioPREFS.soundVol));
    ShowPercent(Control(window, "mprc"), VolumeToPercent(audioPREFS.musicVol));
    ShowOnOff(false);
    ShowOnOff(true);
    if (mac::ControlRef voices = Control(window, "chan")) {
        mac::SetControl32BitMinimum(voices, 1);
        mac::SetControl32BitMaximum(voices, 4);
        SInt32 item = audioPREFS.numChans / 2;
        mac::SetControl32BitValue(voices, item < 1 ? 1 : item);
    }
    // The window's handler first, so that the fields' own handlers (which
    // filter keys and constrain the text) come before it.
    if (OSStatus err = mac::InstallWindowEventHandler(window, AudioPrefsHandler, 2, kHitTypes, nullptr, nullptr)) {
        HandlerFailed(err);
        DisposePrefsWindow(window);
        return nullptr;
    }
    for (OSType name : {mac::FourCC("sprc"), mac::FourCC("mprc")})
        if (mac::ControlRef field = Control(window, name)) InstallNumberFieldHandler(field, &audioDLOG.percent);
    return window;
}

void DisposePrefsWindow(mac::WindowRef window)
{
    if (!window) return;
    if (window == audioDLOG.window) audioDLOG.window = nullptr;
    mac::DisposeWindow(window);
}

UInt32 MainPrefsDialog(SInt16)
{
    PushFile();
    SwitchFile(&hvelFILE);
    SavePrefs();
    urlDialogHIT = 0;
    const bool menuBarWasVisible = mac::IsMenuBarVisible() != 0;
    const bool cursorWasVisible = mac::CursorIsVisible() != 0;
    const SInt8 monitorAtStart = monitorMODE;
    const UInt8 fullAtStart = mainPREFS.FullScreen();
    mac::ShowMenuBar();
    mac::SetThemeCursor(mac::kThemeArrowCursor);

    mac::WindowRef window = NewMainPrefsWindow();
    PopFile();
    if (!window) return 0;
    // The icon buttons open their panes over the window; only OK, Cancel and
    // Quit end it.
    dlogPARAMS.bevelEnds = 0;
    const UInt32 command = RunStandardDialog(window, nullptr, false);

    bool quit = false;
    if (command == kDialogOK) {
        mac::ControlRef full = Control(window, "full");
        mac::ControlRef second = GraphicsRadio(window, 2);
        CheckPrefsLockedVolume();
        monitorMODE = monitorAtStart;
        if (full) mainPREFS.SetFullScreen(mac::GetControl32BitValue(full) ? 1 : 0);
        if (second) mainPREFS.SetGraphicsMode(mac::GetControl32BitValue(second) ? 1 : 0);
        SavePrefs();
    } else if (command == mac::FourCC("quit")) {
        quit = true;
    }

    DisposePrefsWindow(window);
    mac::FlushEvents(kMouseAndKeys, 0);
    APPL.UpdateLocalMenus();
    const bool minimised = mainWIND && mac::IsWindowCollapsed(mainWIND);
    if (mainPREFS.FullScreen() != fullAtStart && mainWIND && !minimised) FullScreenMode(mainPREFS.FullScreen());
    if (!menuBarWasVisible && IsFullScreen() && !minimised) mac::HideMenuBar();
    if (!cursorWasVisible) mac::HideCursor();

    if (urlDialogHIT || quit) Shutdown(false);
    return command;
}

UInt32 AudioPrefsDialog(mac::WindowRef parent)
{
    const bool cursorWasVisible = mac::CursorIsVisible() != 0;
    audioPREFS.Backup();
    const UInt8 voicesAtOpening = audioPREFS.numChans;
    if (!s_mixerInited) InitSoundMixer();
    if (!m_mixerInited) InitMusicMixer();
    PushFile();
    SwitchFile(&hvelFILE);
    LoadSound(&testSnd, mac::FourCC("snd "), "Piano/Guitar (sharp)"_p, 0, 1);
    mac::SetThemeCursor(mac::kThemeArrowCursor);
    mac::ShowCursor();

    audioVars.musicWasPlaying.Dispose();
    mac::WindowRef window = NewAudioPrefsWindow();
    PopFile();
    if (!cursorWasVisible) mac::HideCursor();
    if (!window) {
        DisposeSound(&testSnd);
        return 0;
    }
    const UInt32 command = RunStandardDialog(window, parent, parent != nullptr);
    if (command == kDialogOK) {
        audioPREFS.Save();
        audioPREFS.Init();
    } else if (command == kDialogCancel) {
        audioPREFS.Revert();
        MatchMixersToSettings(voicesAtOpening);
    }
    if (parent) mac::HideSheetWindow(window);
    DisposePrefsWindow(window);
    DisposeSound(&testSnd);
    return command;
}

UInt32 OnlinePrefsDialog(mac::WindowRef) { return kDialogCancel; }

// --- The older audio dialog (no caller) ------------------------------------------

void ReloadAudioTests()
{
    InitSoundMixer();
    InitMusicMixer();
    DisposeSound(&testSnd);
    CompactSongs();
    PushFile();
    SwitchFile(&hvelFILE);
    LoadSound(&testSnd, mac::FourCC("snd "), "Piano/Guitar (sharp)"_p, 0, 1);
    if (testSong.loaded) {
        for (SongTrack& track : testSong.tracks) {
            track.sound.useCount = 0;
            DisposeSound(&track.sound);
        }
        LoadInstruments(&testSong);
    }
    PopFile();
    PlaySong(&testSong, 1);
}

void DeselectPreset(mac::ControlRef* controls)
{
    if (controls && audioPREFS.preset > 0 && controls[audioPREFS.preset - 1])
        mac::SetControl32BitValue(controls[audioPREFS.preset - 1], 0);
    audioPREFS.preset = 0;
}

Boolean AudioPrefsFilter(mac::WindowRef dialog, mac::EventRecord* event, SInt16* itemHit)
{
    if (!dialog || !event || (event->what != mac::keyDown && event->what != mac::autoKey)) return false;
    const UInt8 key = UInt8(event->message & 0xFF);
    const bool command = (event->modifiers & mac::cmdKey) != 0;
    SInt16 item = 0;
    if (key == '\r' || key == 0x03)
        item = 1;
    else if (key == 0x1B || (command && key == '.'))
        item = 2;
    if (!item) return false;
    if (mac::ControlRef button = Control(dialog, item == 1 ? "ok  " : "not!")) {
        mac::HiliteControl(button, mac::kControlButtonPart);
        UInt32 finalTicks = 0;
        mac::Delay(8, &finalTicks);
        mac::HiliteControl(button, 0);
    }
    if (itemHit) *itemHit = item;
    return true;
}

// --- Tests --------------------------------------------------------------------

void ResetPrefsForTesting()
{
    prefsTEXT.clear();
    prefsUNSAVED = false;
    if (prefsFILE.open) CloseFile(&prefsFILE);
    prefsFILE.Init();
    prefsFOLD.Init();
    _prefsLoaded = 0;
    _audioPrefsLoaded = 0;
    prefsNEW = 0;
    prefsWARNING = 0;
    monitorMODE = 0;
    mainPREFS = MainPrefs{0, 0};
    {
        RegionLock hold(MixerSettingsRegion());
        audioPREFS = AudioPrefs{};
    }
    audioBACKUP = AudioPrefs{};
}
