// The built sounds and music read by independent means (libsndfile, the raw
// 'snd ' bytes), the check's refusal of damaged audio, and the builder's
// refusal of bad audio sources.
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Endian.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Memory.h"
#include "platform/Resources.h"
#include "platform/SoundResources.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using filetest::P;
using filetest::TempFolder;

using namespace tooltest;

const std::string kSounds = std::string(GH3_DATA_FOLDER) + "/GH3 Audio.gh3data/Sounds";
const std::string kMusic = std::string(GH3_DATA_FOLDER) + "/GH3 Audio.gh3data/Music";

// Every effect file opens in libsndfile as a 16-bit AIFF of one or two
// channels at 22050 or 44100 Hz.
TEST(BuiltAudio, EffectsAreSixteenBitAiff)
{
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(kSounds)) {
        if (!e.is_regular_file()) continue;
        ++files;
        const std::string path = e.path().string();
        EXPECT_EQ(e.path().extension(), ".aiff") << path;
        SF_INFO info{};
        SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << path;
        EXPECT_EQ(info.format, SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << path;
        EXPECT_TRUE(info.samplerate == 22050 || info.samplerate == 44100) << path;
        EXPECT_TRUE(info.channels == 1 || info.channels == 2) << path;
        EXPECT_GT(info.frames, 0) << path;
        sf_close(f);
    }
    EXPECT_GE(files, 191);  // the start-up list and the hero set-up screen's
}

// The application's 'snd ' resources hold their samples as a resource file
// stores them: 16-bit big-endian (a smooth tone then changes little from one
// sample to the next; byte-swapped it would jump about), 8-bit unsigned
// around 128.
TEST(BuiltAudio, ResourceSoundsAreStoredAsResourceFilesHoldThem)
{
    const FSSpec spec = filetest::SpecIn(GH3_DATA_FOLDER, "Gloamhold 3.rsrc");
    const SInt16 saved = mac::CurResFile();
    const SInt16 ref = mac::FSpOpenResFile(&spec, mac::fsRdPerm);
    ASSERT_NE(ref, -1);
    for (const char* name : {"Shield", "HV Chorus", "HV Chime", "Piano/Guitar (sharp)"}) {
        SCOPED_TRACE(name);
        Handle h = mac::Get1NamedResource(mac::FourCC("snd "), P(name));
        ASSERT_NE(h, nullptr);
        mac::SoundHeaderInfo info;
        ASSERT_EQ(mac::ReadSoundHeader(reinterpret_cast<const UInt8*>(*h), mac::GetHandleSize(h), &info), mac::noErr);
        EXPECT_TRUE(info.sampleRate == 22050u << 16 || info.sampleRate == 44100u << 16);
        EXPECT_EQ(info.sampleBytes, SInt32(info.numFrames * info.numChannels * info.sampleSize / 8));
        const UInt8* p = reinterpret_cast<const UInt8*>(*h) + info.samplesOffset;
        const SInt32 count = info.sampleBytes / (info.sampleSize / 8);
        ASSERT_GT(count, 1000);
        std::vector<int> v(static_cast<std::size_t>(count));
        for (SInt32 i = 0; i < count; ++i)
            v[std::size_t(i)] = info.sampleSize == 16 ? int(SInt16(mac::ReadBE16(p + 2 * i))) : int(p[i]) - 128;
        double meanStep = 0, meanLevel = 0;
        const std::size_t channels = std::size_t(info.numChannels);
        for (std::size_t i = 0; i < v.size(); ++i) {
            meanLevel += std::abs(v[i]);
            if (i >= channels) meanStep += std::abs(v[i] - v[i - channels]);  // the same channel's last sample
        }
        meanLevel /= count;
        meanStep /= count;
        if (info.sampleSize == 16) {
            EXPECT_LT(meanStep, 2000) << "samples jump about: byte order?";
        } else {
            EXPECT_LT(meanLevel, 64) << "8-bit samples not centred on 128";
        }
        EXPECT_GT(meanLevel, info.sampleSize == 16 ? 300 : 2);  // not silent
        mac::ReleaseResource(h);
    }
    mac::CloseResFile(ref);
    mac::UseResFile(saved);
}

// A copy of the built folder with an effect gone, one made silent, a track cut
// short and a 'snd ' resource removed: the check names each and fails, and
// ends normally rather than stopping at the missing resource.
TEST(AudioCheck, NamesDamagedSoundsAndTracks)
{
    TempFolder data;
    fs::copy(GH3_DATA_FOLDER, data.path(), fs::copy_options::recursive);
    const std::string sounds = data / "GH3 Audio.gh3data/Sounds";
    ASSERT_TRUE(fs::remove(sounds + "/Interface/Pencil 2.aiff"));
    {
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = 22050;
        info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open((sounds + "/Hero/Jump.aiff").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        const std::vector<short> silence(4000, 3);
        sf_writef_short(f, silence.data(), sf_count_t(silence.size()));
        sf_close(f);
    }
    const std::string track = data / "GH3 Audio.gh3data/Music/Tollen.ogg";
    fs::resize_file(track, 200);
    {
        const FSSpec spec = filetest::SpecIn(data.path(), "Gloamhold 3.rsrc");
        const SInt16 saved = mac::CurResFile();
        const SInt16 ref = mac::FSpOpenResFile(&spec, mac::fsRdWrPerm);
        ASSERT_NE(ref, -1);
        Handle h = mac::Get1NamedResource(mac::FourCC("snd "), P("HV Chime"));
        ASSERT_NE(h, nullptr);
        mac::RemoveResource(h);
        mac::DisposeHandle(h);
        mac::CloseResFile(ref);
        ASSERT_EQ(mac::ResError(), mac::noErr);
        mac::UseResFile(saved);
    }

    const Outcome run = Check(data.path());
    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* named : {"\"Interface/Pencil 2.aiff\" did not load", "\"Hero/Jump.aiff\" is silent",
                              "\"Tollen.ogg\" does not open", "'snd ' \"HV Chime\" did not load"})
        EXPECT_NE(run.output.find(named), std::string::npos) << named << "\n" << run.output;
    EXPECT_NE(run.output.find("fault(s) found"), std::string::npos) << run.output;
}

// A bad line in an audio source stops the build with the file and line named.
TEST(AudioBuilder, RefusesBadSourcesAndNamesTheLine)
{
    TempFolder sources, data;
    fs::copy(GH3_RESOURCES_PATH, sources.path(), fs::copy_options::recursive);
    struct Case {
        const char* file;
        const char* line;
    } cases[] = {
        {"effects.txt", "\"Extra/Tone\" kind=sine ms=100 hz=12000"},           // above half the rate
        {"effects.txt", "\"floors/step FLOOR\" kind=noise ms=50 hz=900"},      // a second file of one name
        {"effects.txt", "\"../Outside\" kind=sine ms=100 hz=440"},             // outside the sounds folder
        {"effects.txt", "\"Extra/Tone\" kind=sine ms=100 hz=440 bits=8"},      // only resources choose a size
        {"app-sounds.txt", "\"Extra\" kind=sine ms=100 hz=440 bits=12"},
        {"music/Main.txt", "lead H4:1"},
        {"music/Main.txt", "ghost C4:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string path = sources / (std::string("audio/") + c.file);
        const std::vector<unsigned char> original = filetest::ReadPosix(path);
        ASSERT_FALSE(original.empty());
        std::string text(original.begin(), original.end());
        if (text.back() != '\n') text += '\n';
        const int lineNumber = int(std::count(text.begin(), text.end(), '\n')) + 1;
        filetest::WritePosix(path, text + c.line + "\n");
        const Outcome run = Build(sources.path(), data.path());
        EXPECT_EQ(run.status, 1) << run.output;
        const std::string where = fs::path(c.file).filename().string() + ":" + std::to_string(lineNumber) + ":";
        EXPECT_NE(run.output.find(where), std::string::npos) << where << "\n" << run.output;
        filetest::WritePosix(path, original);
    }
    EXPECT_FALSE(fs::exists(data / "GH3 Audio.gh3data/Outside.aiff"));
}

}  // namespace
