// Voices of a test's own, so that a sound the code under test asks for shows
// on them: eight effect voices in place of the mixer's and the hero's own
// voice, sound on, a 640 x 480 screen for the sounds to be placed on, and
// each sound named a short silent sample unless it has one. Everything it
// changed is put back when it goes.
//
//   TestVoices sounds({&splatSND, &secretSND});
//   ... code that plays ...
//   EXPECT_TRUE(sounds.Playing(splatSND));
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "platform/Memory.h"

// A sprite keeps the voice it took for a sound of its own (a falling
// weapon's landings, a guard's hits) past the test, since the game's voices
// live for the whole run. A test's voices go with the test, so every sprite
// still holding one of the `count` voices from `first` lets go of it here;
// otherwise the next test to move that sprite plays on freed memory.
inline void ForgetVoices(const MixerChannel* first, std::size_t count)
{
    const auto letGo = [first, count](SpriteClass& s) {
        if (s.channel >= first && s.channel < first + count) s.channel = nullptr;
    };
    const auto pool = [&letGo](auto& sprites) {
        for (UInt32 i = 0; i < sprites.Size(); ++i) letGo(sprites[i]);
    };
    const auto pools = [&pool](auto&... each) { (pool(each), ...); };
    pools(_PEST, _ITEM, _WEAP, _MUG, _HENCH, _CROW, _SPEC, _CLOUD, _EXTRA, _TRAP, _GUARD, _ARROW, _GDOOR, _ENEMY,
          _BOULD, _BROOM, _MUTANT, _EYE, _LIFT, _STALAC, _EXPL, _LASER, _ROCK, _FIRE, _BOMB, _POWUP, _FLY, _BOSS,
          _BOSSPOW, _STAR, _TORCH, skyCLOUD);
    for (SpriteClass* s : std::initializer_list<SpriteClass*>{
             &HERO, &heroSTART, &ALDOUS, &MORVASK, &SPELL, &ORB, &statPOW, &DOOR, &BOLT, &SWITCH, &BARRIER, &WINCH,
             &WATER, &TREE, &trainMARK, &exitMARK})
        letGo(*s);
    for (SpriteClass& s : statARMOR) letGo(s);
    for (SpriteClass& s : SUNMOON) letGo(s);
}

class TestVoices {
public:
    static constexpr int kVoices = 8;

    explicit TestVoices(const std::vector<SndCommand2*>& sounds)
    {
        savedMain = mainRECT;
        mainRECT = Rect{0, 0, 480, 640};
        savedAudio = audioPREFS;
        audioPREFS.soundOn = 1;
        audioPREFS.numChans = kVoices;
        for (int i = 0; i < kVoices; ++i) {
            savedVoices[i] = sndCHAN[i];
            sndCHAN[i] = &voices[i];
        }
        savedHeroChan = heroCHAN;
        heroCHAN = &heroVoice;
        for (SndCommand2* s : sounds) {
            if (s->sampleHandle) continue;
            s->sampleHandle = mac::NewHandleClear(64);
            given.push_back(s);
        }
    }
    ~TestVoices()
    {
        Hush();
        ForgetVoices(voices, kVoices);
        ForgetVoices(&heroVoice, 1);
        for (SndCommand2* s : given) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        for (int i = 0; i < kVoices; ++i) sndCHAN[i] = savedVoices[i];
        heroCHAN = savedHeroChan;
        audioPREFS = savedAudio;
        mainRECT = savedMain;
    }
    TestVoices(const TestVoices&) = delete;
    TestVoices& operator=(const TestVoices&) = delete;

    // Whether a voice (the hero's own among them) plays `sound`.
    bool Playing(const SndCommand2& sound) const
    {
        if (heroVoice.CurrentSound() == &sound) return true;
        for (const MixerChannel& v : voices)
            if (v.CurrentSound() == &sound) return true;
        return false;
    }
    // Every voice quiet.
    void Hush()
    {
        for (MixerChannel& v : voices) v.Stop();
        heroVoice.Stop();
    }

    MixerChannel voices[kVoices];
    MixerChannel heroVoice;

private:
    MixerChannel* savedVoices[kVoices]{};
    MixerChannel* savedHeroChan = nullptr;
    std::vector<SndCommand2*> given;
    AudioPrefs savedAudio{};
    Rect savedMain{};
};
