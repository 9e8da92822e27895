// Loading sounds from 'snd ' resources and sound files, and converting them
// to the mixers' format.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "tests/engine/OggFixture.h"
#include "engine/app/Prefs.h"
#include "engine/core/ResourceData.h"
#include "tests/engine/ResourceFileFixture.h"
#include "engine/sound/SoundAndMusic.h"
#include "engine/sound/SoundMixers.h"
#include "platform/Endian.h"
#include "platform/Memory.h"
#include "platform/SoundResources.h"

namespace {

using enginefiletest::Bytes;

constexpr UInt32 kSnd = mac::FourCC("snd ");

// A 'snd ' resource as stored: big-endian, 8-bit samples unsigned (given
// here as 0..255), 16-bit signed; interleaved left then right.
struct SndSource {
    int bits;
    int channels;
    UInt32 rateHz;
    std::vector<SInt32> samples;
    UInt32 loopStart = 0;
    UInt32 loopEnd = 0;
};

Bytes MakeSnd(const SndSource& src)
{
    const UInt32 bytes = UInt32(src.samples.size()) * UInt32(src.bits / 8);
    Handle h = mac::NewHandleClear(mac::Size(100 + bytes));
    SInt16 headerLen = 0;
    EXPECT_EQ(mac::SetupSndHeader(h, SInt16(src.channels), src.rateHz << 16, SInt16(src.bits), mac::FourCC("NONE"),
                                  60, bytes, &headerLen),
              mac::noErr);
    UInt8* p = reinterpret_cast<UInt8*>(*h);
    mac::WriteBE32(p + mac::kSetupSndHeaderOffset + 12, src.loopStart);
    mac::WriteBE32(p + mac::kSetupSndHeaderOffset + 16, src.loopEnd);
    for (std::size_t i = 0; i < src.samples.size(); ++i) {
        if (src.bits == 8)
            p[headerLen + i] = UInt8(src.samples[i]);
        else
            mac::WriteBE16(p + headerLen + 2 * i, UInt16(SInt16(src.samples[i])));
    }
    Bytes out(p, p + headerLen + bytes);
    mac::DisposeHandle(h);
    return out;
}

Handle ToHandle(const Bytes& b)
{
    Handle h = nullptr;
    EXPECT_EQ(mac::PtrToHand(b.data(), &h, mac::Size(b.size())), mac::noErr);
    return h;
}

// What a loaded sound's block says: its native header and signed samples.
struct Loaded {
    bool extended = false;
    UInt32 channels = 0;
    UInt32 rateHz = 0;
    UInt32 frames = 0;
    UInt32 bits = 0;
    UInt32 loopStart = 0;
    UInt32 loopEnd = 0;
    std::vector<SInt32> samples;
};

Loaded Inspect(Handle block)
{
    Loaded l;
    const char* p = *block;
    if (UInt8(p[20]) == mac::extSH) {
        mac::ExtSoundHeader h;
        std::memcpy(&h, p, sizeof h);
        l = {true, h.numChannels, h.sampleRate >> 16, h.numFrames, h.sampleSize, h.loopStart, h.loopEnd, {}};
        p += sizeof h;
    } else {
        mac::SoundHeader h;
        std::memcpy(&h, p, sizeof h);
        l = {false, 1, h.sampleRate >> 16, h.length, 8, h.loopStart, h.loopEnd, {}};
        p += sizeof h;
    }
    EXPECT_EQ(mac::GetHandleSize(block), (l.extended ? 64 : 22) + SInt32(l.frames * l.channels * l.bits / 8));
    for (UInt32 i = 0; i < l.frames * l.channels; ++i) {
        if (l.bits == 8) {
            l.samples.push_back(SInt8(p[i]));
        } else {
            SInt16 v;
            std::memcpy(&v, p + 2 * i, 2);
            l.samples.push_back(v);
        }
    }
    return l;
}

class SoundsTest : public enginefiletest::ResourceFileTest {
protected:
    void SetUp() override
    {
        ResourceFileTest::SetUp();
        savedPrefs = audioPREFS;
        std::memcpy(savedSounds, soundsFoldURL, sizeof savedSounds);
        Mixer(44100, 16, true);
    }
    void TearDown() override
    {
        audioPREFS = savedPrefs;
        std::memcpy(soundsFoldURL, savedSounds, sizeof savedSounds);
        dataPARAMS.Reset();
        ResourceFileTest::TearDown();
    }
    static void Mixer(UInt32 rateHz, UInt8 bits, bool stereo)
    {
        audioPREFS.sampRate = rateHz << 16;
        audioPREFS.sampSize = bits;
        audioPREFS.stereo = stereo;
        audioPREFS.initialized = 1;
    }
    // Loads the resource bytes through LoadSoundData.
    static UInt8 Load(SndCommand2* sound, const Bytes& bytes, const char* name = "Test", char rateDivisor = 1)
    {
        Handle h = ToHandle(bytes);
        Str255 pname;
        pname[0] = UInt8(std::strlen(name));
        std::memcpy(pname + 1, name, pname[0]);
        const UInt8 r = UInt8(LoadSoundData(sound, h, pname, 0, rateDivisor));
        mac::DisposeHandle(h);
        return r;
    }

    AudioPrefs savedPrefs;
    char savedSounds[kFolderPathMax];
};

// --- The converters, each on its own: equal rates (k = 4), so each output frame
// is its source frame's value. --------------------------------------------------------

struct ConverterCase {
    const char* name;
    Handle (*convert)(Handle);
    int bits, channels;
    std::vector<SInt32> in;
    bool extended;
    UInt32 outBits, outChannels;
    std::vector<SInt32> out;
};

TEST_F(SoundsTest, EachConverterComputesItsSourceValues)
{
    const std::vector<SInt32> s16m = {-32768, 32767, 1000, -1000, -1, 255, 256};
    const std::vector<SInt32> s16s = {-32768, -1, 32767, 32767, 1000, -1000, 12345, 1, -1, -1};
    const std::vector<SInt32> s8m = {0, 255, 128, 127, 129, 1};
    const std::vector<SInt32> s8s = {0, 255, 128, 128, 127, 128, 1, 0, 255, 255};
    const ConverterCase cases[] = {
        {"8m_8m", ConvertSound_8m_8m, 8, 1, s8m, false, 8, 1, {-128, 127, 0, -1, 1, -127}},
        {"8s_8m", ConvertSound_8s_8m, 8, 2, s8s, false, 8, 1, {-1, 0, -1, -128, 127}},
        {"8s_8s", ConvertSound_8s_8s, 8, 2, s8s, true, 8, 2, {-128, 127, 0, 0, -1, 0, -127, -128, 127, 127}},
        {"16m_8m", ConvertSound_16m_8m, 16, 1, s16m, false, 8, 1, {-128, 127, 3, -4, -1, 0, 1}},
        {"16s_8m", ConvertSound_16s_8m, 16, 2, s16s, false, 8, 1, {-65, 127, 0, 24, -1}},
        {"16s_8s", ConvertSound_16s_8s, 16, 2, s16s, true, 8, 2, {-128, -1, 127, 127, 3, -4, 48, 0, -1, -1}},
        {"16m_16m", ConvertSound_16m_16m, 16, 1, s16m, true, 16, 1, s16m},
        {"16s_16m", ConvertSound_16s_16m, 16, 2, s16s, true, 16, 1, {-16385, 32767, 0, 6173, -1}},
        {"16s_16s", ConvertSound_16s_16s, 16, 2, s16s, true, 16, 2, s16s},
    };
    Mixer(22050, 16, true);
    for (const ConverterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Handle in = ToHandle(MakeSnd({c.bits, c.channels, 22050, c.in, 2, 4}));
        const Bytes before(*in, *in + mac::GetHandleSize(in));
        Handle out = c.convert(in);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Bytes(*in, *in + mac::GetHandleSize(in)), before);  // the input is not changed
        const Loaded l = Inspect(out);
        EXPECT_EQ(l.extended, c.extended);
        EXPECT_EQ(l.bits, c.outBits);
        EXPECT_EQ(l.channels, c.outChannels);
        EXPECT_EQ(l.rateHz, 22050u);
        EXPECT_EQ(l.loopStart, 2u);
        EXPECT_EQ(l.loopEnd, 4u);
        EXPECT_EQ(l.samples, c.out);
        mac::DisposeHandle(out);
        mac::DisposeHandle(in);
    }
}

TEST_F(SoundsTest, ConvertersResampleWithABoxFilter)
{
    // 44100 Hz into 22050: k = 2, each output frame averages two source frames
    // (each counted twice), truncated toward zero.
    Mixer(22050, 16, true);
    Handle in = ToHandle(MakeSnd({8, 1, 44100, {138, 148, 98, 97, 255, 0, 130}}));
    Handle out = ConvertSound_8m_8m(in);
    Loaded l = Inspect(out);
    EXPECT_EQ(l.rateHz, 22050u);
    EXPECT_EQ(l.samples, (std::vector<SInt32>{15, -30, 0}));  // floor(7 / 2) frames
    mac::DisposeHandle(out);
    mac::DisposeHandle(in);

    // 44100 Hz into 11025: k = 1, four source frames to each output frame.
    Mixer(11025, 16, true);
    in = ToHandle(MakeSnd({16, 1, 44100, {100, 200, 300, 401, -5, -5, -5, -6, 7, 7}}));
    out = ConvertSound_16m_16m(in);
    l = Inspect(out);
    EXPECT_EQ(l.rateHz, 11025u);
    EXPECT_EQ(l.samples, (std::vector<SInt32>{250, -5}));
    mac::DisposeHandle(out);
    mac::DisposeHandle(in);
}

// --- Choosing between keeping and converting. ------------------------------------------

struct ChoiceCase {
    int bits, channels;
    UInt32 rateHz;
    UInt32 mixerRate;
    UInt8 mixerBits;
    bool mixerStereo;
    bool extended;
    UInt32 outBits, outChannels, outRate;
};

TEST_F(SoundsTest, LoadSoundDataKeepsOrConvertsByTheMixerFormat)
{
    const ChoiceCase cases[] = {
        {16, 2, 22050, 44100, 16, true, true, 16, 2, 22050},   // kept unchanged
        {16, 2, 22050, 22050, 8, false, false, 8, 1, 22050},   // 16s_8m
        {16, 2, 22050, 22050, 8, true, true, 8, 2, 22050},     // 16s_8s
        {16, 2, 22050, 22050, 16, false, true, 16, 1, 22050},  // 16s_16m
        {16, 2, 44100, 22050, 16, true, true, 16, 2, 22050},   // 16s_16s
        {16, 1, 44100, 22050, 16, false, true, 16, 1, 22050},  // 16m_16m
        {16, 1, 22050, 44100, 8, true, false, 8, 1, 22050},    // 16m_8m: mono stays mono
        {8, 1, 44100, 44100, 16, true, false, 8, 1, 44100},    // 8-bit: always converted
        {8, 2, 22050, 22050, 16, false, false, 8, 1, 22050},   // 8s_8m
        {8, 2, 22050, 22050, 16, true, true, 8, 2, 22050},     // 8s_8s
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << "/" << c.channels << "/" << c.rateHz << " into " << int(c.mixerBits)
                                        << "/" << c.mixerStereo << "/" << c.mixerRate);
        Mixer(c.mixerRate, c.mixerBits, c.mixerStereo);
        std::vector<SInt32> samples(std::size_t(400 * c.channels), c.bits == 8 ? 200 : 12800);
        SndCommand2 sound;
        EXPECT_EQ(Load(&sound, MakeSnd({c.bits, c.channels, c.rateHz, samples})), 1);
        ASSERT_NE(sound.sampleHandle, nullptr);
        const Loaded l = Inspect(sound.sampleHandle);
        EXPECT_EQ(l.extended, c.extended);
        EXPECT_EQ(l.bits, c.outBits);
        EXPECT_EQ(l.channels, c.outChannels);
        EXPECT_EQ(l.rateHz, c.outRate);
        EXPECT_EQ(l.frames, 400u * c.outRate / c.rateHz);
        // 200 unsigned is 72 signed; 12800 is 50 in the high byte.
        const SInt32 expected = c.bits == 8 ? 72 : c.outBits == 8 ? 50 : 12800;
        EXPECT_EQ(l.samples, std::vector<SInt32>(l.samples.size(), expected));
        EXPECT_EQ(sound.cmd, mac::bufferCmd);
        EXPECT_EQ(sound.param2, 0);
        EXPECT_EQ(soundLIST.FindItem(&sound), &sound);
    }
}

TEST_F(SoundsTest, KeptSoundsGetHostOrderSamplesAndTheirLoop)
{
    Mixer(44100, 16, true);
    SndCommand2 sound;
    EXPECT_EQ(Load(&sound, MakeSnd({16, 2, 22050, {0x1234, -2, 0x7F00, 0x0102}, 1, 2}), "Kept"), 1);
    const Loaded l = Inspect(sound.sampleHandle);
    EXPECT_EQ(l.samples, (std::vector<SInt32>{0x1234, -2, 0x7F00, 0x0102}));
    EXPECT_EQ(l.loopStart, 1u);
    EXPECT_EQ(l.loopEnd, 2u);
    EXPECT_EQ(filetest::Text(sound.name), "Kept");
}

struct LoopCase {
    UInt32 rateHz, frames, loopStart, loopEnd;
    UInt32 outStart, outEnd;
};

TEST_F(SoundsTest, LoopPointsAreScaledAndCutToTheLength)
{
    Mixer(22050, 16, false);
    const LoopCase cases[] = {
        {44100, 4000, 1000, 3000, 500, 1500},  // scaled with the rate
        {44100, 4000, 1000, 5000, 500, 2000},  // the end cut to the new length
        {44100, 4000, 4800, 4600, 2000, 2000}, // both cut; the start never after the end
        {22050, 1000, 300, 9000, 300, 1000},   // kept unchanged, but cut to the frames it has
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loopStart << ".." << c.loopEnd);
        SndCommand2 sound;
        Load(&sound, MakeSnd({16, 1, c.rateHz, std::vector<SInt32>(c.frames, 5), c.loopStart, c.loopEnd}));
        const Loaded l = Inspect(sound.sampleHandle);
        EXPECT_EQ(l.loopStart, c.outStart);
        EXPECT_EQ(l.loopEnd, c.outEnd);
    }
}

TEST_F(SoundsTest, RateDivisorHalvesTheStoredRateBeforeTheCheck)
{
    Mixer(22050, 16, true);
    SndCommand2 sound;
    // 44100 Hz is converted to 22050, then stored as 11025: the check passes.
    EXPECT_EQ(Load(&sound, MakeSnd({16, 1, 44100, std::vector<SInt32>(100, 1)}), "Low", 2), 1);
    EXPECT_EQ(Inspect(sound.sampleHandle).rateHz, 11025u);
    EXPECT_EQ(Inspect(sound.sampleHandle).frames, 50u);
    EXPECT_EQ(sound.rateDivisor, 2);
}

TEST_F(SoundsTest, LoadingAgainReplacesTheSound)
{
    SndCommand2 sound;
    const long blocks = mac::LiveBlockCount();
    const SInt32 listed = soundLIST.Size();
    Load(&sound, MakeSnd({16, 1, 22050, {1, 2, 3}}));
    const long blocksAfterOne = mac::LiveBlockCount();
    Load(&sound, MakeSnd({16, 1, 22050, {4, 5}}));
    EXPECT_EQ(mac::LiveBlockCount(), blocksAfterOne);
    EXPECT_EQ(soundLIST.Size(), listed + 1);
    EXPECT_EQ(Inspect(sound.sampleHandle).samples, (std::vector<SInt32>{4, 5}));
    DisposeSound(&sound);
    EXPECT_EQ(sound.sampleHandle, nullptr);
    EXPECT_EQ(soundLIST.Size(), listed);
    EXPECT_EQ(soundLIST.FindItem(&sound), nullptr);
    EXPECT_EQ(mac::LiveBlockCount(), blocks);
}

// --- Resources of the current file. ------------------------------------------------------

TEST_F(SoundsTest, LoadSoundReadsTheNamedResourceOfTheCurrentFile)
{
    AddRaw(kSnd, 128, "HV Chime", MakeSnd({16, 2, 22050, {7, 8, 9, 10}}));
    SndCommand2 sound;
    LoadSound(&sound, kSnd, "HV Chime"_p, 1, 1);
    ASSERT_NE(sound.sampleHandle, nullptr);
    EXPECT_EQ(sound.cmd, mac::soundCmd);  // an instrument
    EXPECT_EQ(sound.instrument, 1);
    EXPECT_EQ(Inspect(sound.sampleHandle).samples, (std::vector<SInt32>{7, 8, 9, 10}));
    EXPECT_EQ(sound.file.refNum, file.refNum);
}

TEST_F(SoundsTest, AMissingResourceAlertsWhenReportingIsOff)
{
    SndCommand2 sound;
    dataPARAMS.reportErrors = 0;
    LoadSound(&sound, kSnd, "HV Nothing"_p, 0, 1);
    EXPECT_EQ(sound.sampleHandle, nullptr);
    ASSERT_EQ(mac::ReporterCount(), 1);
    const mac::ReportRecord* r = mac::ReporterRecent(0);
    EXPECT_EQ(r->kind, mac::ReportKind::kAlert);
    EXPECT_EQ(filetest::Text(r->message), "The sound could not be loaded:");
    EXPECT_EQ(filetest::Text(r->detail), "snd     \"HV Nothing\"");
    EXPECT_EQ(dataPARAMS.reportErrors, 1);  // the option applied to one call
}

TEST_F(SoundsTest, AMissingResourceIsFatalByDefault)
{
    SndCommand2 sound;
    EXPECT_EXIT(LoadSound(&sound, kSnd, "HV Nothing"_p, 0, 1), ::testing::ExitedWithCode(1),
                "could not be found.*snd     \"HV Nothing\"");
}

TEST_F(SoundsTest, LoadingBeforeTheAudioPreferencesIsFatal)
{
    audioPREFS.initialized = 0;
    SndCommand2 sound;
    EXPECT_EXIT(LoadSound(&sound, kSnd, "HV Chime"_p, 0, 1), ::testing::ExitedWithCode(1),
                "The audio quality preferences have not been initialized!.*LoadSound\\(\\)");
}

TEST_F(SoundsTest, DamagedOrForeignResourcesAreReportedNeverRead)
{
    Bytes good = MakeSnd({16, 2, 22050, std::vector<SInt32>(64, 3)});
    Bytes truncated(good.begin(), good.end() - 10);
    Bytes compressed = MakeSnd({16, 1, 22050, {1, 2}});
    compressed[mac::kSetupSndHeaderOffset + 20] = mac::cmpSH;
    Bytes unknown = compressed;
    unknown[mac::kSetupSndHeaderOffset + 20] = 0x42;
    Bytes sixChannels = MakeSnd({16, 2, 22050, std::vector<SInt32>(12, 0)});
    mac::WriteBE32(&sixChannels[mac::kSetupSndHeaderOffset + 4], 6);
    mac::WriteBE32(&sixChannels[mac::kSetupSndHeaderOffset + 22], 2);
    const struct {
        const char* what;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"truncated", truncated, "The sound resource is damaged!.*Bad"},
        {"headless", Bytes(good.begin(), good.begin() + 8), "The sound resource is damaged!.*Bad"},
        {"compressed", compressed, "Compressed sound header format unsupported\\..*Bad"},
        {"unknown", unknown, "Unknown sound header format!.*Bad"},
        {"six channels", sixChannels, "Unknown sound header format!.*Bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SndCommand2 sound;
        EXPECT_EXIT(Load(&sound, c.bytes, "Bad"), ::testing::ExitedWithCode(1), c.message);
    }
}

// --- Checking a loaded sound against the mixer. ----------------------------------------

TEST_F(SoundsTest, CheckSoundRefusesASoundAboveTheMixer)
{
    SndCommand2 sound;
    ASSERT_EQ(Load(&sound, MakeSnd({16, 2, 44100, {1, 2}}), "Big Bang"), 1);
    Mixer(22050, 16, true);
    EXPECT_EXIT(CheckSound(&sound), ::testing::ExitedWithCode(1),
                "Can't play the sound \"Big Bang\" under the current sound/music mixer settings\\. "
                "\\(44100 khz, 16 bits, stereo\\)");
    Mixer(44100, 8, true);
    EXPECT_EXIT(CheckSound(&sound), ::testing::ExitedWithCode(1), "44100 khz, 16 bits, stereo");
    Mixer(44100, 16, false);
    EXPECT_EXIT(CheckSound(&sound), ::testing::ExitedWithCode(1), "44100 khz, 16 bits, stereo");
    Mixer(44100, 16, true);
    EXPECT_EQ(CheckSound(&sound), 1);

    SndCommand2 unloaded;
    EXPECT_EXIT(CheckSound(&unloaded), ::testing::ExitedWithCode(1), "A sound was not loaded!");
    EXPECT_EXIT(CheckSound(nullptr), ::testing::ExitedWithCode(1), "Can't play a nil sound!");
}

TEST_F(SoundsTest, TempLockPublishesTheHeader)
{
    SndCommand2 sound;
    Load(&sound, MakeSnd({16, 1, 22050, {1}}));
    Ptr header = sound.TempLock();
    EXPECT_EQ(header, *sound.sampleHandle);
    EXPECT_EQ(sound.param2, reinterpret_cast<std::intptr_t>(header));
    EXPECT_TRUE(mac::HGetState(sound.sampleHandle) & mac::kHandleLockedBit);
    DisposeSound(&sound);
    EXPECT_EQ(sound.param2, 0);
    EXPECT_EXIT(sound.TempLock(), ::testing::ExitedWithCode(1), "A sound was not loaded for TempLock\\(\\)!");
}

TEST_F(SoundsTest, DisposingOrDestroyingASoundSilencesOnlyTheVoicesPlayingIt)
{
    auto sound = std::make_unique<SndCommand2>();
    Load(sound.get(), MakeSnd({16, 1, 22050, std::vector<SInt32>(100, 1)}));
    MixerChannel playing, other;
    SndCommand2 otherSound;
    Load(&otherSound, MakeSnd({16, 1, 22050, {1}}));
    playing.sound = sound.get();
    other.sound = &otherSound;
    sound->useCount = 1;
    s_channelLIST.AddLastItem(&playing);
    s_channelLIST.AddLastItem(&other);

    // Disposing the samples stops the voice that plays them, not the other.
    DisposeSound(sound.get());
    EXPECT_EQ(playing.CurrentSound(), nullptr);
    EXPECT_EQ(sound->useCount, 0);
    EXPECT_EQ(other.CurrentSound(), &otherSound);

    Load(sound.get(), MakeSnd({16, 1, 22050, std::vector<SInt32>(100, 1)}));
    playing.sound = sound.get();
    sound->useCount = 1;
    sound.reset();
    EXPECT_EQ(playing.CurrentSound(), nullptr);
    EXPECT_EQ(other.CurrentSound(), &otherSound);

    s_channelLIST.RemoveItem(&playing);
    s_channelLIST.RemoveItem(&other);
    other.sound = nullptr;
}

// --- Header queries. ----------------------------------------------------------------------

TEST_F(SoundsTest, HeaderQueriesReadTheResource)
{
    Handle h = ToHandle(MakeSnd({16, 2, 22050, std::vector<SInt32>(10, 0)}));
    EXPECT_EQ(GetSoundDataOffset(&h), mac::kSetupSndHeaderOffset);
    EXPECT_EQ(GetSoundSamples(&h), *h + mac::kSetupSndHeaderOffset + 64);
    EXPECT_EQ(GetSoundNumSamplesInBytes(&h), 20u);
    EXPECT_EQ(GetSampleRate(&h), 22050u << 16);

    // A frame count whose byte count passes 32 bits is refused, not wrapped.
    mac::WriteBE32(*h + mac::kSetupSndHeaderOffset + 22, 0x80000001);
    EXPECT_EQ(GetSoundNumSamplesInBytes(&h), 0u);
    EXPECT_EQ(GetSoundSamples(&h), nullptr);  // the samples are not all there
    mac::DisposeHandle(h);

    h = ToHandle(MakeSnd({8, 1, 11025, {1, 2, 3}}));
    EXPECT_EQ(GetSoundNumSamplesInBytes(&h), 3u);
    EXPECT_EQ(GetSoundSamples(&h), *h + mac::kSetupSndHeaderOffset + 22);
    mac::SetHandleSize(h, 10);
    EXPECT_EQ(GetSoundDataOffset(&h), -1);
    EXPECT_EQ(GetSampleRate(&h), 0u);
    mac::DisposeHandle(h);
}

TEST_F(SoundsTest, NewSoundCommandMakesABufferCommandOnce)
{
    mac::SndCommand command{};
    NewSoundCommand(&command, 64, 1);
    ASSERT_NE(command.param2, 0);
    EXPECT_EQ(command.cmd, mac::bufferCmd);
    Ptr block = reinterpret_cast<Ptr>(command.param2);
    EXPECT_EQ(mac::GetPtrSize(block), 64);
    NewSoundCommand(&command, 64, 1);  // already set: only a beep
    EXPECT_EQ(reinterpret_cast<Ptr>(command.param2), block);
    mac::DisposePtr(block);
}

TEST_F(SoundsTest, SaveSoundResourceCopiesTheResourceAndLeavesItsFileOpen)
{
    const Bytes stored = MakeSnd({16, 2, 22050, {7, 8, 9, 10}});
    AddRaw(kSnd, 128, "HV Chime", stored);
    SndCommand2 sound;
    LoadSound(&sound, kSnd, "HV Chime"_p, 0, 1);
    OpenOther();
    SaveSoundResource(&sound, nullptr, &other);

    ASSERT_EQ(SwitchFile(&other), mac::noErr);
    Ptr copy = nullptr;
    ASSERT_EQ(LoadData_Name(&copy, kSnd, "HV Chime"_p), mac::noErr);
    EXPECT_EQ(Bytes(copy, copy + mac::GetPtrSize(copy)), stored);
    DisposeData(&copy);
    // The source file is still open under its owner.
    EXPECT_TRUE(file.open);
    ASSERT_EQ(SwitchFile(&file), mac::noErr);
    EXPECT_EQ(LoadData_Name(&copy, kSnd, "HV Chime"_p), mac::noErr);
    DisposeData(&copy);
}

// --- Sound files. ---------------------------------------------------------------------------

class SoundFileTest : public SoundsTest {
protected:
    void SetUp() override
    {
        SoundsTest::SetUp();
        std::snprintf(soundsFoldURL, sizeof soundsFoldURL, "%s", sounds.path().c_str());
        ASSERT_EQ(mkdir((sounds / "Sub").c_str(), 0755), 0);
    }
    filetest::TempFolder sounds;
};

TEST_F(SoundFileTest, AnAiffFileLoadsWithItsSamples)
{
    const std::vector<short> samples = oggtest::NumberedSamples(3000, 2);
    ASSERT_TRUE(oggtest::WriteSoundFile(sounds / "Sub/Ding.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 22050, samples));
    SndCommand2 sound;
    EXPECT_EQ(LoadSoundFile(&sound, "Sub/Ding.aiff", 1), mac::noErr);
    ASSERT_NE(sound.sampleHandle, nullptr);
    EXPECT_EQ(filetest::Text(sound.name), "Sub/Ding.aiff");
    const Loaded l = Inspect(sound.sampleHandle);
    EXPECT_EQ(l.channels, 2u);
    EXPECT_EQ(l.rateHz, 22050u);
    EXPECT_EQ(l.bits, 16u);
    EXPECT_EQ(l.samples, std::vector<SInt32>(samples.begin(), samples.end()));
    EXPECT_EQ(sound.cmd, mac::bufferCmd);
}

TEST_F(SoundFileTest, AnOggFileLoadsWhole)
{
    // 1001 stereo frames: the last piece (under one decoder read) is there too.
    ASSERT_TRUE(oggtest::WriteOggFile(sounds / "Tone.ogg", 1001, 2, 22050, oggtest::Wave::kRamp));
    CompressedSound decoder;
    ASSERT_EQ(decoder.Load("Tone.ogg", nullptr), 1);
    std::vector<SInt16> decoded(1001 * 2 + 4096);
    SInt32 bytes = 0;
    while (SInt32 got = decoder.GetNextBuffer(reinterpret_cast<char*>(decoded.data()) + bytes, 4096)) bytes += got;
    ASSERT_EQ(bytes, 1001 * 4);
    decoded.resize(1001 * 2);

    SndCommand2 sound;
    EXPECT_EQ(LoadSoundFile(&sound, "Tone.ogg", 1), mac::noErr);
    const Loaded l = Inspect(sound.sampleHandle);
    EXPECT_EQ(l.frames, 1001u);
    EXPECT_EQ(l.samples, std::vector<SInt32>(decoded.begin(), decoded.end()));
}

TEST_F(SoundFileTest, AMissingOrUnreadableFileIsNotFound)
{
    oggtest::WriteSoundFile(sounds.path() + "/../Outside.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, {1, 2});
    filetest::WritePosix(sounds / "Junk.aiff", std::string("not a sound at all"));
    for (const char* path : {"Nothing.aiff", "Junk.aiff", "../Outside.aiff", "Sub"}) {
        SCOPED_TRACE(path);
        SndCommand2 sound;
        EXPECT_EQ(LoadSoundFile(&sound, path, 1), mac::fnfErr);
        EXPECT_EQ(sound.sampleHandle, nullptr);
    }
    std::remove((sounds.path() + "/../Outside.aiff").c_str());
    EXPECT_EQ(mac::ReporterCount(), 0);
}

}  // namespace

namespace {

// The block a sound file's samples make when they are stored as a 'snd '
// resource and loaded from it: the reference a loaded file is held to.
Bytes LoadedAsAResource(const char* path, char rateDivisor)
{
    CompressedSound decoder;
    if (decoder.Load(path, nullptr) != 1) return {};
    const SInt32 length = decoder.Length();
    std::vector<UInt8> decoded(std::size_t(length) + std::size_t(decoder.GetBufferSize()));
    SInt32 bytes = 0;
    while (bytes < length) {
        const SInt32 got = decoder.GetNextBuffer(decoded.data() + bytes, decoder.GetBufferSize());
        if (got < 1) break;
        bytes += got;
    }
    decoded.resize(std::size_t(length));  // short of the end: silence
    std::fill(decoded.begin() + std::min(bytes, length), decoded.end(), UInt8(0));
    for (std::size_t i = 0; i + 1 < decoded.size(); i += 2) {
        SInt16 v;
        std::memcpy(&v, decoded.data() + i, 2);
        mac::WriteBE16(decoded.data() + i, UInt16(v));
    }
    Handle image = nullptr;
    if (BuildSoundHandle(&image, decoder.Channels(), mac::Fixed(decoder.Rate()), 16, 60, decoded.data(),
                         UInt32(length)) != mac::noErr)
        return {};
    SndCommand2 sound;
    LoadSoundData(&sound, image, "Reference"_p, 0, rateDivisor);
    mac::DisposeHandle(image);
    if (!sound.sampleHandle) return {};
    return Bytes(*sound.sampleHandle, *sound.sampleHandle + mac::GetHandleSize(sound.sampleHandle));
}

}  // namespace

// A file's samples load exactly as the same samples stored as a resource do,
// whether the mixers take them as they are (decoded straight into the sound)
// or convert them: each kind of file, against each kind of mixer.
TEST_F(SoundFileTest, AFileLoadsAsItsSamplesStoredAsAResourceWould)
{
    const std::vector<short> stereo = oggtest::NumberedSamples(9001, 2);
    const std::vector<short> mono = oggtest::NumberedSamples(5000, 1);
    ASSERT_TRUE(oggtest::WriteSoundFile(sounds / "Stereo.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 22050, stereo));
    ASSERT_TRUE(oggtest::WriteSoundFile(sounds / "Mono.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 11025, mono));
    ASSERT_TRUE(oggtest::WriteSoundFile(sounds / "Bytes.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1, 22050, mono));
    ASSERT_TRUE(oggtest::WriteSoundFile(sounds / "Fast.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, stereo));
    ASSERT_TRUE(oggtest::WriteSoundFile(sounds / "Empty.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, {}));
    ASSERT_TRUE(oggtest::WriteSoundFile(sounds / "Cut.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 22050, stereo));
    ASSERT_TRUE(oggtest::TruncateFile(sounds / "Cut.aiff", oggtest::FileSize(sounds / "Cut.aiff") - 10001));
    ASSERT_TRUE(oggtest::WriteOggFile(sounds / "Tone.ogg", 9001, 2, 22050, oggtest::Wave::kRamp));
    ASSERT_TRUE(oggtest::WriteOggFile(sounds / "Hum.ogg", 1001, 1, 44100));

    struct MixerCase {
        UInt32 rateHz;
        UInt8 bits;
        bool stereo;
    } const mixers[] = {{44100, 16, true}, {22050, 16, false}, {44100, 8, true}, {11025, 16, true}};
    for (const MixerCase& m : mixers) {
        Mixer(m.rateHz, m.bits, m.stereo);
        for (const char* path : {"Stereo.aiff", "Mono.aiff", "Bytes.aiff", "Fast.wav", "Empty.aiff", "Cut.aiff",
                                 "Tone.ogg", "Hum.ogg"}) {
            SCOPED_TRACE(std::string(path) + " at " + std::to_string(m.rateHz) + " Hz, " + std::to_string(m.bits) +
                         (m.stereo ? " bits, stereo" : " bits, mono"));
            const Bytes reference = LoadedAsAResource(path, 2);
            ASSERT_FALSE(reference.empty());
            SndCommand2 sound;
            ASSERT_EQ(LoadSoundFile(&sound, path, 2), mac::noErr);
            ASSERT_NE(sound.sampleHandle, nullptr);
            EXPECT_EQ(Bytes(*sound.sampleHandle, *sound.sampleHandle + mac::GetHandleSize(sound.sampleHandle)),
                      reference);
            EXPECT_EQ(filetest::Text(sound.name), path);
            EXPECT_EQ(sound.rateDivisor, 2);
        }
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
}
