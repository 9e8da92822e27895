// A sounds and a music folder of a test's own holding the villain's files,
// made here (short AIFF effects under "Morvask/", short Ogg tracks), with
// the music switched on and the mixer pulled by hand. Everything it touches
// is put back when it goes: the folders, the audio preferences, both musics
// and the villain's sound slots.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Appl.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Villain.h"
#include "game/shell/DataFiles.h"
#include "platform/Sound.h"
#include "tests/engine/OggFixture.h"

namespace throne {

class VillainAudio {
public:
    static constexpr const char* kEffects[] = {"Throne Topple", "MV Throw",   "Mug Bounce", "MV Footstep A",
                                               "MV Footstep B", "MV Explode", "MV Armor",   "MV Wins"};
    static constexpr const char* kTracks[] = {"Morvask.ogg", "Armor Chase.ogg", "The End.ogg"};

    VillainAudio()
    {
        namespace fs = std::filesystem;
        savedPrefs = audioPREFS;
        audioPREFS.musicOn = 1;
        audioPREFS.musicVol = 256;
        audioPREFS.sampRate = 44100u << 16;
        audioPREFS.sampSize = 16;
        audioPREFS.stereo = 1;
        std::memcpy(savedMusic, musicFoldURL, sizeof savedMusic);
        std::memcpy(savedSounds, soundsFoldURL, sizeof savedSounds);
        mac::SetSoundOutputManual(true);
        dir = (fs::temp_directory_path() / ("gh3-villain-" + std::to_string(getpid()))).string();
        fs::create_directories(dir + "/Sounds/Morvask");
        fs::create_directories(dir + "/Music");
        for (const char* name : kEffects)
            EXPECT_TRUE(oggtest::WriteSoundFile(dir + "/Sounds/Morvask/" + name + ".aiff",
                                                SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050,
                                                oggtest::NumberedSamples(2000, 1)));
        for (const char* track : kTracks) EXPECT_TRUE(oggtest::WriteOggFile(dir + "/Music/" + track, 44100, 2, 44100));
        std::snprintf(musicFoldURL, sizeof musicFoldURL, "%s", (dir + "/Music").c_str());
        std::snprintf(soundsFoldURL, sizeof soundsFoldURL, "%s", (dir + "/Sounds").c_str());
    }
    ~VillainAudio()
    {
        mvLoaded = 1;
        DisposeMorvask();
        for (Music* m : {&mainMUSIC, &altMUSIC}) {
            DisposeMusic(m);
            m->loop = 1;
            m->SetVolume(256);
        }
        audioPREFS = savedPrefs;
        std::memcpy(musicFoldURL, savedMusic, sizeof savedMusic);
        std::memcpy(soundsFoldURL, savedSounds, sizeof savedSounds);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    VillainAudio(const VillainAudio&) = delete;
    VillainAudio& operator=(const VillainAudio&) = delete;

    // The sound's name as loaded ("Morvask/MV Wins.aiff"), empty when none.
    static std::string Loaded(const SndCommand2& s)
    {
        if (!s.sampleHandle) return "";
        return std::string(reinterpret_cast<const char*>(s.name + 1), s.name[0]);
    }
    static std::string Track(const Music& m)
    {
        return std::string(reinterpret_cast<const char*>(m.name + 1), m.name[0]);
    }

private:
    AudioPrefs savedPrefs{};
    char savedMusic[kFolderPathMax]{}, savedSounds[kFolderPathMax]{};
    std::string dir;
};

}  // namespace throne
