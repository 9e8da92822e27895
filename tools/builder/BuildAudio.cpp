// The game's sounds and music, synthesised from the parameter lists in
// resources/audio/:
//   effects.txt     one line a sound effect -> "<Folder>/<Name>.aiff" in the
//                   sounds folder (16-bit AIFF through libsndfile)
//   app-sounds.txt  the 'snd ' resources of the application's own file
//   music/*.txt     one note list a track -> "<Track>.ogg" in the music folder
//                   (Ogg Vorbis through libvorbisenc)
// The sources' formats are described at the top of each file. Everything is
// computed from the sources alone: the noise comes from a generator seeded by
// the sound's name, the Ogg streams have fixed serial numbers and one fixed
// encoder set-up, and no file holds a date, so the same sources always give
// the same bytes.
#include <sndfile.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/ResourceData.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/SoundResources.h"
#include "tools/builder/Builder.h"
#include "tools/builder/Geometry.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMaxSoundMs = 10000;   // an effect is short
constexpr double kMaxTrackSeconds = 60;  // a track is a short loop
constexpr float kOggQuality = 0.3f;      // the one encoder set-up of every track

// ===== Reading the sources ===================================================

// One line of a source: its words, a word in double quotes kept whole; a word
// starting with '#' starts a comment.
struct SourceLine {
    std::string file;
    int number = 0;
    std::vector<std::string> words;
    bool firstQuoted = false;
};

void Fault(const SourceLine& line, const std::string& what)
{
    std::fprintf(stderr, "gh3_databuilder: %s:%d: %s\n", line.file.c_str(), line.number, what.c_str());
}

bool ReadSourceLines(const fs::path& path, std::vector<SourceLine>* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gh3_databuilder: cannot read %s\n", path.string().c_str());
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        SourceLine line{path.filename().string(), number, {}, false};
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '#') break;  // only at the start of a word: "C#4" is a note
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '"') {
                const std::size_t end = text.find('"', i + 1);
                if (end == std::string::npos) {
                    Fault(line, "unterminated quoted name");
                    return false;
                }
                if (line.words.empty()) line.firstQuoted = true;
                line.words.push_back(text.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r') ++end;
            line.words.push_back(text.substr(i, end - i));
            i = end;
        }
        if (!line.words.empty()) out->push_back(std::move(line));
    }
    return true;
}

bool ParseNumber(const std::string& text, double* out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool ParseNumberList(const std::string& text, std::vector<double>* out)
{
    out->clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        double v = 0;
        if (!ParseNumber(text.substr(start, comma - start), &v)) return false;
        out->push_back(v);
        start = comma + 1;
    }
    return !out->empty();
}

// key=value words from index `first` on.
bool ParseSettings(const SourceLine& line, std::size_t first, std::map<std::string, std::string>* out)
{
    for (std::size_t i = first; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        const std::size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == w.size()) {
            Fault(line, "expected key=value, found \"" + w + "\"");
            return false;
        }
        if (!out->emplace(w.substr(0, eq), w.substr(eq + 1)).second) {
            Fault(line, "\"" + w.substr(0, eq) + "\" given twice");
            return false;
        }
    }
    return true;
}

// ===== Synthesis =============================================================

enum class Wave { kSine, kTriangle, kSquare, kSaw, kOrgan, kNoise };
enum class Env { kExp, kLinear, kFlat, kSwell, kLoop, kPluck, kHold };

bool ParseWave(const std::string& s, Wave* out)
{
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::kSine},   {"triangle", Wave::kTriangle},
                                                       {"square", Wave::kSquare}, {"saw", Wave::kSaw},
                                                       {"organ", Wave::kOrgan}, {"noise", Wave::kNoise}};
    const auto it = kWaves.find(s);
    if (it == kWaves.end()) return false;
    *out = it->second;
    return true;
}

// One period of a wave, phase in [0, 1).
double WaveValue(Wave wave, double phase)
{
    switch (wave) {
    case Wave::kSine: return std::sin(2 * kPi * phase);
    case Wave::kTriangle: return 1 - 4 * std::fabs(phase - 0.5);
    case Wave::kSquare: return phase < 0.5 ? 1 : -1;
    case Wave::kSaw: return 2 * phase - 1;
    case Wave::kOrgan:
        return (std::sin(2 * kPi * phase) + 0.5 * std::sin(4 * kPi * phase) + 0.25 * std::sin(6 * kPi * phase)) / 1.75;
    case Wave::kNoise: break;
    }
    return 0;
}

// White noise in -1..1 from a 32-bit linear congruential generator.
struct Noise {
    UInt32 state;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return double(SInt32(state)) / 2147483648.0;
    }
};

// FNV-1a: the noise seed of a sound and the serial number of a track.
UInt32 NameHash(const std::string& name)
{
    UInt32 h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// A two-stage one-pole low-pass filter.
struct LowPass {
    double a = 1, y1 = 0, y2 = 0;
    void SetCutoff(double hz, double rate) { a = 1 - std::exp(-2 * kPi * std::min(hz, 0.45 * rate) / rate); }
    double Run(double x)
    {
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        return y2;
    }
};

double Semitones(double s) { return std::pow(2.0, s / 12); }

// One sound effect or 'snd ' resource, as its source line describes it.
struct SoundSpec {
    std::string name;
    Wave wave = Wave::kSine;
    double ms = 0, hz = 0, to = 0;
    std::vector<double> chord{0};
    std::vector<double> arp;
    int pulses = 1;
    double attackMs = 2;
    Env env = Env::kExp;
    double vib = 0, depth = 0.3, grit = 0, lp = 0, vol = 0.7;
    int rate = 22050, channels = 1, bits = 16, note = 60;
};

// A name usable both as a path under the sounds folder and as a resource
// name: plain ASCII parts between slashes, none empty, none starting with a
// dot (the file layer hides such names), no colon (the disk's stand-in for a
// slash inside a name).
bool ValidSoundName(const std::string& name)
{
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        const std::string part = name.substr(start, slash - start);
        if (part.empty() || part[0] == '.' || part.back() == ' ') return false;
        for (unsigned char c : part)
            if (c < 0x20 || c > 0x7E || c == ':') return false;
        start = slash + 1;
    }
    return true;
}

bool ParseSound(const SourceLine& line, bool resourceKeys, SoundSpec* s)
{
    if (!line.firstQuoted || !ValidSoundName(line.words[0])) {
        Fault(line, "a sound line starts with its name in double quotes (plain ASCII, parts between slashes)");
        return false;
    }
    s->name = line.words[0];
    std::map<std::string, std::string> kv;
    if (!ParseSettings(line, 1, &kv)) return false;
    for (const char* required : {"kind", "ms", "hz"}) {
        if (!kv.count(required)) {
            Fault(line, std::string("missing ") + required);
            return false;
        }
    }
    static const std::map<std::string, Env> kEnvs = {{"exp", Env::kExp},     {"linear", Env::kLinear},
                                                     {"flat", Env::kFlat},   {"swell", Env::kSwell},
                                                     {"loop", Env::kLoop}};
    bool haveTo = false;
    for (const auto& [key, value] : kv) {
        double v = 0;
        bool ok = true;
        if (key == "kind") {
            ok = ParseWave(value, &s->wave);
        } else if (key == "env") {
            const auto it = kEnvs.find(value);
            ok = it != kEnvs.end();
            if (ok) s->env = it->second;
        } else if (key == "chord" || key == "arp") {
            std::vector<double>& list = key == "chord" ? s->chord : s->arp;
            ok = ParseNumberList(value, &list) && list.size() <= 16 &&
                 std::all_of(list.begin(), list.end(), [](double x) { return x >= -48 && x <= 48; });
        } else if (!ParseNumber(value, &v)) {
            ok = false;
        } else if (key == "ms") {
            s->ms = v, ok = v >= 10 && v <= kMaxSoundMs;
        } else if (key == "hz") {
            s->hz = v, ok = v >= 20;
        } else if (key == "to") {
            s->to = v, haveTo = true, ok = v >= 20;
        } else if (key == "pulses") {
            s->pulses = int(v), ok = v == std::floor(v) && v >= 1 && v <= 64;
        } else if (key == "attack") {
            s->attackMs = v, ok = v >= 0 && v <= 1000;
        } else if (key == "vib") {
            s->vib = v, ok = v >= 0 && v <= 100;
        } else if (key == "depth") {
            s->depth = v, ok = v >= 0 && v <= 12;
        } else if (key == "grit") {
            s->grit = v, ok = v >= 0 && v <= 1;
        } else if (key == "lp") {
            s->lp = v, ok = v >= 20;
        } else if (key == "vol") {
            s->vol = v, ok = v > 0 && v <= 1;
        } else if (key == "rate") {
            s->rate = int(v), ok = v == 22050 || v == 44100;
        } else if (key == "channels") {
            s->channels = int(v), ok = v == 1 || v == 2;
        } else if (resourceKeys && key == "bits") {
            s->bits = int(v), ok = v == 8 || v == 16;
        } else if (resourceKeys && key == "note") {
            s->note = int(v), ok = v == std::floor(v) && v >= 0 && v <= 127;
        } else {
            Fault(line, "unknown setting \"" + key + "\"");
            return false;
        }
        if (!ok) {
            Fault(line, "bad value for " + key + ": \"" + value + "\"");
            return false;
        }
    }
    if (!haveTo) s->to = s->hz;
    // Every pitch the sound reaches stays below the Nyquist frequency.
    const double highestChord = *std::max_element(s->chord.begin(), s->chord.end());
    const double highestArp = s->arp.empty() ? 0 : *std::max_element(s->arp.begin(), s->arp.end());
    const double top = std::max(s->hz, s->to) * Semitones(highestChord + highestArp + (s->vib > 0 ? s->depth : 0));
    if (s->wave != Wave::kNoise && top >= s->rate / 2.0) {
        Fault(line, "a pitch reaches the sample rate's limit");
        return false;
    }
    return true;
}

// The level of an effect's envelope at `pos` seconds into a burst of `len`
// seconds.
double EffectEnvelope(const SoundSpec& s, double pos, double len)
{
    const double t = pos / len;
    const double attack = s.attackMs / 1000;
    const double rise = attack > 0 ? std::min(1.0, pos / attack) : 1.0;
    const double tail = std::clamp((len - pos) / 0.005, 0.0, 1.0);  // no click at the end
    switch (s.env) {
    case Env::kExp: return rise * std::exp(-5 * t) * tail;
    case Env::kLinear: return rise * (1 - t);
    case Env::kFlat: return rise * std::clamp((len - pos) / 0.02, 0.0, 1.0);
    case Env::kSwell: return std::sin(kPi * std::min(t, 1.0));
    default: return 1;
    }
}

// One channel of an effect, in -1..1 before scaling.
std::vector<double> SynthesizeChannel(const SoundSpec& s, int channel)
{
    const long frames = std::max(1L, std::lround(s.ms * s.rate / 1000));
    const long notes = long(std::max<std::size_t>(1, s.arp.size()));
    const long segments = std::min<long>(frames, s.pulses * notes);
    // A loop is made a little longer and its tail laid over its head, so
    // that its last frame runs on into its first.
    const long fade = s.env == Env::kLoop ? std::min(frames / 4, long(s.rate / 20)) : 0;
    const long total = frames + fade;
    const double detune = channel ? 1.003 : 1.0;

    Noise noise{NameHash(s.name) + UInt32(channel) * 0x9E3779B9u};
    LowPass noiseFilter, gritFilter, toneFilter;
    gritFilter.SetCutoff(3000, s.rate);
    if (s.lp > 0) toneFilter.SetCutoff(s.lp, s.rate);
    std::vector<double> phase(s.chord.size(), 0.0);
    double vibPhase = 0;
    std::vector<double> out(std::size_t(total), 0.0);
    for (long i = 0; i < total; ++i) {
        const long seg = std::min(segments - 1, i * segments / frames);
        const long segStart = seg * frames / segments;
        const long segLen = std::max(1L, (seg + 1) * frames / segments - segStart);
        const double pos = double(i - segStart) / s.rate;
        const double len = double(segLen) / s.rate;
        const double glide = std::min(1.0, double(i - segStart) / double(segLen));
        double f = s.hz * std::pow(s.to / s.hz, glide) * detune;
        if (!s.arp.empty()) f *= Semitones(s.arp[std::size_t(seg % notes)]);
        if (s.vib > 0) {
            f *= Semitones(s.depth * std::sin(2 * kPi * vibPhase));
            vibPhase += s.vib / s.rate;
            vibPhase -= std::floor(vibPhase);
        }
        double v = 0;
        if (s.wave == Wave::kNoise) {
            noiseFilter.SetCutoff(f, s.rate);
            v = noiseFilter.Run(noise.Next());
        } else {
            for (std::size_t c = 0; c < s.chord.size(); ++c) {
                v += WaveValue(s.wave, phase[c]);
                phase[c] += f * Semitones(s.chord[c]) / s.rate;
                phase[c] -= std::floor(phase[c]);
            }
            v /= double(s.chord.size());
            if (s.grit > 0) v = (1 - s.grit) * v + s.grit * 1.5 * gritFilter.Run(noise.Next());
            if (s.lp > 0) v = toneFilter.Run(v);
        }
        out[std::size_t(i)] = v * EffectEnvelope(s, pos, len);
    }
    for (long i = 0; i < fade; ++i) {
        const double w = double(i) / double(fade);
        out[std::size_t(i)] = out[std::size_t(i)] * w + out[std::size_t(frames + i)] * (1 - w);
    }
    out.resize(std::size_t(frames));
    return out;
}

// The whole effect, channels interleaved, scaled to peak at its volume;
// empty when it came out silent.
std::vector<double> Synthesize(const SoundSpec& s)
{
    std::vector<std::vector<double>> chans;
    for (int c = 0; c < s.channels; ++c) chans.push_back(SynthesizeChannel(s, c));
    const std::size_t frames = chans[0].size();
    std::vector<double> out(frames * std::size_t(s.channels));
    double peak = 0;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < s.channels; ++c) {
            out[i * std::size_t(s.channels) + std::size_t(c)] = chans[std::size_t(c)][i];
            peak = std::max(peak, std::fabs(chans[std::size_t(c)][i]));
        }
    if (!(peak > 1e-9)) return {};
    for (double& v : out) v *= s.vol / peak;
    return out;
}

SInt16 ToPCM16(double v) { return SInt16(std::clamp(std::lround(v * 32767), -32767L, 32767L)); }

// ===== Effects: AIFF files ===================================================

bool WriteAiff(const fs::path& path, int channels, int rate, const std::vector<double>& samples)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "gh3_databuilder: cannot create %s: %s\n", path.parent_path().string().c_str(),
                     ec.message().c_str());
        return false;
    }
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), ToPCM16);
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "gh3_databuilder: cannot write %s: %s\n", path.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    const sf_count_t frames = sf_count_t(pcm.size()) / channels;
    const bool written = sf_writef_short(f, pcm.data(), frames) == frames;
    const bool closed = sf_close(f) == 0;
    if (!written || !closed) std::fprintf(stderr, "gh3_databuilder: cannot write %s\n", path.string().c_str());
    return written && closed;
}

// Reads a list of sounds; names must be unique ignoring case (the sounds
// folder is looked up without regard to case).
bool ReadSoundList(const fs::path& path, bool resourceKeys, std::vector<SoundSpec>* out)
{
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, &lines)) return false;
    std::set<std::string> seen;
    for (const SourceLine& line : lines) {
        SoundSpec s;
        if (!ParseSound(line, resourceKeys, &s)) return false;
        std::string folded = s.name;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (!seen.insert(folded).second) {
            Fault(line, "\"" + s.name + "\" is listed twice");
            return false;
        }
        out->push_back(std::move(s));
    }
    return true;
}

bool BuildEffects(const BuildContext& ctx)
{
    std::vector<SoundSpec> list;
    if (!ReadSoundList(fs::path(ctx.resources) / "audio" / "effects.txt", false, &list)) return false;
    for (const SoundSpec& s : list) {
        const std::vector<double> samples = Synthesize(s);
        if (samples.empty()) {
            std::fprintf(stderr, "gh3_databuilder: the sound \"%s\" came out silent\n", s.name.c_str());
            return false;
        }
        if (!WriteAiff(fs::path(ctx.soundsFolder) / (s.name + ".aiff"), s.channels, s.rate, samples)) return false;
    }
    return true;
}

// ===== 'snd ' resources ======================================================

// Stores the sound as a format-1 'snd ' resource as a resource file holds it:
// big-endian, 8-bit samples unsigned around 128, 16-bit signed.
bool SaveSndResource(BuildContext& ctx, const SoundSpec& s, const std::vector<double>& samples)
{
    const UInt32 bytes = UInt32(samples.size()) * UInt32(s.bits / 8);
    Handle h = mac::NewHandleClear(mac::Size(mac::kSetupSndHeaderOffset + mac::kExtendedSoundHeaderSize + bytes));
    if (!h) {
        std::fprintf(stderr, "gh3_databuilder: out of memory for the sound \"%s\"\n", s.name.c_str());
        return false;
    }
    SInt16 headerLen = 0;
    OSErr err = mac::SetupSndHeader(h, SInt16(s.channels), UInt32(s.rate) << 16, SInt16(s.bits), mac::FourCC("NONE"),
                                    SInt16(s.note), bytes, &headerLen);
    Ptr block = nullptr;
    if (err == mac::noErr) {
        UInt8* p = reinterpret_cast<UInt8*>(*h) + headerLen;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (s.bits == 8)
                p[i] = UInt8(128 + std::clamp(std::lround(samples[i] * 127), -127L, 127L));
            else
                mac::WriteBE16(p + 2 * i, UInt16(ToPCM16(samples[i])));
        }
        block = mac::NewPtr(mac::Size(headerLen) + mac::Size(bytes));
        if (!block) err = mac::memFullErr;
    }
    if (err == mac::noErr) {
        std::memcpy(block, *h, std::size_t(headerLen) + bytes);
        Str255 name;
        name[0] = UInt8(s.name.size());
        std::memcpy(name + 1, s.name.data(), s.name.size());
        err = SwitchFile(&ctx.appFile);
        if (err == mac::noErr) err = SaveData_Name(&block, mac::FourCC("snd "), name);
    }
    if (block) mac::DisposePtr(block);
    mac::DisposeHandle(h);
    if (err != mac::noErr)
        std::fprintf(stderr, "gh3_databuilder: cannot save the 'snd ' resource \"%s\" (error %d)\n", s.name.c_str(),
                     int(err));
    return err == mac::noErr;
}

bool BuildAppSounds(BuildContext& ctx)
{
    std::vector<SoundSpec> list;
    if (!ReadSoundList(fs::path(ctx.resources) / "audio" / "app-sounds.txt", true, &list)) return false;
    for (const SoundSpec& s : list) {
        const std::vector<double> samples = Synthesize(s);
        if (samples.empty()) {
            std::fprintf(stderr, "gh3_databuilder: the sound \"%s\" came out silent\n", s.name.c_str());
            return false;
        }
        if (!SaveSndResource(ctx, s, samples)) return false;
    }
    return true;
}

// ===== Music: Ogg Vorbis tracks ==============================================

struct Note {
    std::vector<double> hz;  // empty: a rest; {0}: a hit (noise)
    double beats = 0;
};

struct Voice {
    std::string name;
    Wave wave = Wave::kSine;
    double vol = 0.3, pan = 0, lp = 0;
    Env env = Env::kPluck;
    std::vector<Note> notes;
    double Beats() const
    {
        double b = 0;
        for (const Note& n : notes) b += n.beats;
        return b;
    }
};

struct Track {
    std::string name;
    double tempo = 0;
    int rate = 22050;
    std::vector<Voice> voices;
};

// "A4" = 440 Hz; letter, optional '#' or 'b', octave 0..8.
bool ParsePitch(const std::string& text, double* hz)
{
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
    int semis = kSteps[text[0] - 'A'];
    std::size_t i = 1;
    if (text[i] == '#') ++semis, ++i;
    else if (text[i] == 'b') --semis, ++i;
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '8') return false;
    const int midi = 12 * (text[i] - '0' + 1) + semis;
    *hz = 440.0 * Semitones(midi - 69);
    return true;
}

bool ParseNote(const std::string& word, bool noise, Note* out)
{
    const std::size_t colon = word.find(':');
    if (colon == std::string::npos || !ParseNumber(word.substr(colon + 1), &out->beats) || out->beats <= 0 ||
        out->beats > 64)
        return false;
    const std::string pitch = word.substr(0, colon);
    out->hz.clear();
    if (pitch == "r") return true;
    if (pitch == "x") {
        out->hz.push_back(0);
        return noise;
    }
    if (noise) return false;
    std::size_t start = 0;
    while (start <= pitch.size()) {
        std::size_t plus = pitch.find('+', start);
        if (plus == std::string::npos) plus = pitch.size();
        double hz = 0;
        if (!ParsePitch(pitch.substr(start, plus - start), &hz)) return false;
        out->hz.push_back(hz);
        start = plus + 1;
    }
    return out->hz.size() <= 8;
}

bool ReadTrack(const fs::path& path, Track* t)
{
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, &lines)) return false;
    t->name = path.stem().string();
    for (const SourceLine& line : lines) {
        const std::string& head = line.words[0];
        if (line.firstQuoted) {
            Fault(line, "a line starts with tempo, voice or a voice's name");
            return false;
        }
        if (head == "tempo") {
            if (line.words.size() != 2 || !ParseNumber(line.words[1], &t->tempo) || t->tempo < 20 || t->tempo > 300) {
                Fault(line, "tempo takes one number of beats per minute (20 to 300)");
                return false;
            }
        } else if (head == "voice") {
            Voice v;
            std::map<std::string, std::string> kv;
            if (line.words.size() < 3 || !ParseWave(line.words[2], &v.wave) || !ParseSettings(line, 3, &kv)) {
                Fault(line, "voice takes a name, a wave and settings");
                return false;
            }
            v.name = line.words[1];
            for (const Voice& other : t->voices) {
                if (other.name == v.name) {
                    Fault(line, "the voice \"" + v.name + "\" is declared twice");
                    return false;
                }
            }
            if (v.name == "tempo" || v.name == "voice") {
                Fault(line, "a voice cannot be called \"" + v.name + "\"");
                return false;
            }
            for (const auto& [key, value] : kv) {
                double x = 0;
                bool ok = true;
                if (key == "env") {
                    ok = value == "pluck" || value == "hold" || value == "swell";
                    v.env = value == "hold" ? Env::kHold : value == "swell" ? Env::kSwell : Env::kPluck;
                } else if (!ParseNumber(value, &x)) {
                    ok = false;
                } else if (key == "vol") {
                    v.vol = x, ok = x > 0 && x <= 1;
                } else if (key == "pan") {
                    v.pan = x, ok = x >= -1 && x <= 1;
                } else if (key == "lp") {
                    v.lp = x, ok = x >= 20;
                } else {
                    Fault(line, "unknown setting \"" + key + "\"");
                    return false;
                }
                if (!ok) {
                    Fault(line, "bad value for " + key + ": \"" + value + "\"");
                    return false;
                }
            }
            t->voices.push_back(std::move(v));
        } else {
            auto it = std::find_if(t->voices.begin(), t->voices.end(), [&](const Voice& v) { return v.name == head; });
            if (it == t->voices.end()) {
                Fault(line, "\"" + head + "\" is no voice declared above");
                return false;
            }
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                Note n;
                if (!ParseNote(line.words[i], it->wave == Wave::kNoise, &n)) {
                    Fault(line, "bad note \"" + line.words[i] + "\"");
                    return false;
                }
                it->notes.push_back(std::move(n));
            }
        }
    }
    double beats = 0;
    for (const Voice& v : t->voices) beats = std::max(beats, v.Beats());
    const SourceLine end{path.filename().string(), lines.empty() ? 0 : lines.back().number, {}, false};
    if (t->tempo <= 0 || beats <= 0) {
        Fault(end, "a track needs a tempo and at least one note");
        return false;
    }
    if (beats * 60 / t->tempo > kMaxTrackSeconds) {
        Fault(end, "the track is longer than a minute");
        return false;
    }
    for (const Voice& v : t->voices) {
        for (const Note& n : v.notes)
            for (double hz : n.hz)
                if (hz >= t->rate / 2.0) {
                    Fault(end, "a note of \"" + v.name + "\" reaches the sample rate's limit");
                    return false;
                }
    }
    return true;
}

// The level of a note's envelope at `pos` seconds into a note of `len`.
double NoteEnvelope(Env env, bool noise, double pos, double len)
{
    const double tail = std::clamp((len - pos) / 0.005, 0.0, 1.0);
    switch (env) {
    case Env::kHold:
        return std::min(1.0, pos / 0.01) * std::clamp((len - pos) / std::min(0.04, len / 4), 0.0, 1.0);
    case Env::kSwell: return std::sin(kPi * std::clamp(pos / len, 0.0, 1.0));
    default: return std::min(1.0, pos / 0.003) * std::exp(-(noise ? 40 : 6) * pos) * tail;
    }
}

// The track as interleaved stereo frames in -1..1.
std::vector<float> RenderTrack(const Track& t)
{
    double beats = 0;
    for (const Voice& v : t.voices) beats = std::max(beats, v.Beats());
    const double secondsPerBeat = 60 / t.tempo;
    const long frames = std::lround(beats * secondsPerBeat * t.rate);
    std::vector<double> left(std::size_t(frames), 0.0), right(std::size_t(frames), 0.0);
    for (const Voice& v : t.voices) {
        std::vector<double> line(std::size_t(frames), 0.0);
        Noise noise{NameHash(t.name + "/" + v.name)};
        double at = 0;
        for (const Note& n : v.notes) {
            const long start = std::lround(at * secondsPerBeat * t.rate);
            at += n.beats;
            const long end = std::min(frames, std::lround(at * secondsPerBeat * t.rate));
            if (n.hz.empty()) continue;
            const double len = double(end - start) / t.rate;
            for (long i = start; i < end; ++i) {
                const double pos = double(i - start) / t.rate;
                double x = 0;
                if (v.wave == Wave::kNoise) {
                    x = noise.Next();
                } else {
                    for (double hz : n.hz) {
                        const double cycles = hz * pos;
                        x += WaveValue(v.wave, cycles - std::floor(cycles));
                    }
                    x /= double(n.hz.size());
                }
                line[std::size_t(i)] = x * NoteEnvelope(v.env, v.wave == Wave::kNoise, pos, len);
            }
        }
        if (v.lp > 0) {
            LowPass filter;
            filter.SetCutoff(v.lp, t.rate);
            for (double& x : line) x = filter.Run(x);
        }
        // Equal-power panning, 1 in each channel at the centre.
        const double angle = (v.pan + 1) * kPi / 4;
        const double gl = v.vol * std::cos(angle) * std::sqrt(2.0), gr = v.vol * std::sin(angle) * std::sqrt(2.0);
        for (std::size_t i = 0; i < line.size(); ++i) {
            left[i] += line[i] * gl;
            right[i] += line[i] * gr;
        }
    }
    double peak = 0;
    for (std::size_t i = 0; i < left.size(); ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    const double scale = peak > 0.9 ? 0.9 / peak : 1.0;  // never clipped
    std::vector<float> out(std::size_t(frames) * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = float(left[i] * scale);
        out[2 * i + 1] = float(right[i] * scale);
    }
    return out;
}

// Encodes interleaved stereo frames as one Ogg Vorbis stream.
bool EncodeOgg(const std::vector<float>& frames, int rate, int serial, std::vector<unsigned char>* out)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, rate, kOggQuality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_page og;
    ogg_packet op;
    auto append = [&](const ogg_page& page) {
        out->insert(out->end(), page.header, page.header + page.header_len);
        out->insert(out->end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    while (ogg_stream_flush(&os, &og) != 0) append(og);

    const long total = long(frames.size() / 2);
    long done = 0;
    bool ended = false, eos = false;
    while (!eos) {
        if (done < total) {
            const long n = std::min(1024L, total - done);
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (long i = 0; i < n; ++i) {
                buf[0][i] = frames[std::size_t(2 * (done + i))];
                buf[1][i] = frames[std::size_t(2 * (done + i) + 1)];
            }
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else if (!ended) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
            ended = true;
        } else {
            while (ogg_stream_flush(&os, &og) != 0) append(og);
            break;
        }
        while (!eos && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (!eos && vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    append(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return !out->empty();
}

bool BuildMusic(const BuildContext& ctx)
{
    const fs::path folder = fs::path(ctx.resources) / "audio" / "music";
    std::vector<fs::path> sources;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt") sources.push_back(it->path());
    if (ec) {
        std::fprintf(stderr, "gh3_databuilder: cannot list %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return false;
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
        Track t;
        if (!ReadTrack(source, &t)) return false;
        // The serial number is fixed by the track's name, never random.
        const int serial = int(NameHash(t.name) & 0x7FFFFFFF) | 1;
        std::vector<unsigned char> bytes;
        if (!EncodeOgg(RenderTrack(t), t.rate, serial, &bytes)) {
            std::fprintf(stderr, "gh3_databuilder: cannot encode the track \"%s\"\n", t.name.c_str());
            return false;
        }
        const fs::path path = fs::path(ctx.musicFolder) / (t.name + ".ogg");
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        f.close();
        if (!f) {
            std::fprintf(stderr, "gh3_databuilder: cannot write %s\n", path.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

bool BuildAudio(BuildContext& ctx) { return BuildEffects(ctx) && BuildAppSounds(ctx) && BuildMusic(ctx); }
