// The room's music and what it needs beyond its pieces: loop sounds, the
// witch's and the pounders' sounds, the fireplace, the villain and the
// scrolling foreground, all chosen from the room's name and its pieces.
#include <cstring>
#include <string>

#include "engine/core/Clocks.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/gfx/PixMaps.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/RoomView.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/render/SheetPictures.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Startup.h"
#include "game/shell/SpritesGH.h"
#include "platform/Time.h"

SndCommand2 engineSND, riverSND, ambientSND, witchSND[2], stirSND, witchTeleSND, pounderSND[2], firejetSND,
    doorRumbleSND, deepSlamSND, backgroundSND;
mac::PixMapHandle tempPMAP = nullptr;
UInt8 spaceLevel = 0;

namespace {

constexpr UInt16 kFirstMusicStamp = 2314;
constexpr const char* kStampTracks[] = {"Perrin", "Trouble", "Castle", "Library", "Underground",
                                        "Forest", "Frantic", "Spooky", "Tower",   "Organ"};
constexpr OSType kPictType = mac::FourCC("PICT");

UInt16 Piece(char layer, SInt32 cell)
{
    if (mainLEVEL.piece.Size() <= UInt32(layer)) return 0;
    return mainLEVEL.GetPiece(layer, cell);
}

// Loads the track into the music object: its name on success, none and
// silence otherwise.
bool LoadTrack(Music& music, const std::string& name)
{
    if (name.empty() || LoadMusicFile(&music, (name + ".ogg").c_str()) != 0) {
        StopMusic(&music);
        music.name[0] = 0;
        return false;
    }
    music.loop = 1;
    music.SetVolume(256);
    return true;
}

void LoadOrDispose(bool wanted, SndCommand2& sound, const char* path)
{
    if (wanted)
        LoadGHSound(&sound, path);
    else
        DisposeSound(&sound);
}

}  // namespace

void SetLevelMusic()
{
    std::string track, second;
    for (SInt32 cell = mainLEVEL.NumPieces() - 1; cell >= 0; --cell) {
        const UInt16 s = Piece(8, cell);
        if (s >= kFirstMusicStamp && s < kFirstMusicStamp + 10) track = kStampTracks[s - kFirstMusicStamp];
    }
    if (IsLevel(129) || IsLevel(160) || IsLevel(172)) track = "Ante Room";
    if (IsLevel("Witch's Cave"_p)) track = "Witch's Cave";
    if (IsLevel("Gauntlet"_p) || IsLevel("Grand Stairway"_p)) track = "Gauntlet";
    if (IsLevel("Casino"_p)) track = "Lounge";
    if (IsLevel("Invaders"_p)) track = "Invaders";
    if (IsLevel("Breakout"_p)) track = "Breakout";
    if (IsLevel("Mosquito Marsh"_p)) second = "Spooky";

    if (!track.empty()) {
        const std::string playing(reinterpret_cast<const char*>(mainMUSIC.name + 1), mainMUSIC.name[0]);
        if (playing == track + ".ogg") return;
    }
    if (mainMUSIC.Playing() || altMUSIC.Playing()) {
        mainMUSIC.FadeOut(0.5f);
        altMUSIC.FadeOut(0.5f);
        // A track that never reaches silence keeps the room waiting no longer
        // than the fade's own time and some.
        const UInt32 start = mac::TickCount();
        while ((mainMUSIC.Volume() > 0 || altMUSIC.Volume() > 0) && mac::TickCount() - start < kMusicFadeWaitTicks) {
            SystemIdle();
            mac::Delay(1, nullptr);
        }
    }
    if (LoadTrack(mainMUSIC, track)) PlayMusic(&mainMUSIC, 1);
    LoadTrack(altMUSIC, second);
}

void LoadSpecialObjects()
{
    spaceLevel = IsLevel("Invaders"_p) ? 1 : 0;
    levelEXTRA.scrollForeground = 0;
    bool casino = false, river = false, waterfall = false, engine = false, fountain = false, rain = false,
         witch = false;
    for (SInt32 cell = mainLEVEL.NumPieces() - 1; cell >= 0; --cell) {
        if (Piece(4, cell) == 1759) casino = true;
        const UInt16 p6 = Piece(6, cell);
        if ((p6 > 15419 && p6 < 15440) || (p6 > 15675 && p6 < 15696)) river = true;
        if ((p6 > 16443 && p6 < 16464) || (p6 > 16955 && p6 < 16976)) waterfall = true;
        if ((p6 >= 2424 && p6 < 2436) || (p6 >= 2680 && p6 <= 2691)) engine = true;
        if (p6 == 10178 || p6 == 10182 || p6 == 10946 || p6 == 10950) fountain = true;
        const UInt16 p7 = Piece(7, cell);
        if (p7 >= 5346 && p7 <= 5349) {
            rain = true;
            // The drops start at random phases.
            SetUpdatePiece(7, cell, UInt16(5346 + (SubRandom() & 3)));
        }
        const UInt16 s = Piece(8, cell);
        if (s == 3335) levelEXTRA.scrollForeground = 1;
        if (s == 15243) witch = true;
    }

    LoadOrDispose(engine, engineSND, "Loops/Engine");
    if (engine) loopSND[0] = &engineSND;
    FPLACE.on = IsLevel(129) ? 1 : 0;
    if (levelEXTRA.scrollForeground && scrollPMAP && grafxFILE.open) {
        PushFile();
        SwitchFile(&grafxFILE);
        Rect bounds;
        PlacePicture_Smart(kPictType, "Forest Foreground"_p, scrollPMAP, nullptr, &bounds);
        PopFile();
    }
    if (waterfall || river) {
        LoadGHSound(&riverSND, waterfall ? "loops/Waterfall" : "loops/River");
        loopSND[0] = &riverSND;
    } else {
        DisposeSound(&riverSND);
    }
    const char* ambience = fountain                 ? "loops/Fountain"
                           : casino                 ? "loops/Casino"
                           : rain                   ? "loops/Rain"
                           : IsLevel("The End 2"_p) ? "loops/Ocean"
                                                    : nullptr;
    if (ambience) {
        LoadGHSound(&ambientSND, ambience);
        loopSND[0] = &ambientSND;
    } else {
        DisposeSound(&ambientSND);
    }
    LoadOrDispose(witch, witchSND[0], "Bosses/Witch Laugh");
    LoadOrDispose(witch, witchSND[1], "Bosses/Witch Oh");
    LoadOrDispose(witch, stirSND, "Bosses/Stir");
    LoadOrDispose(witch, witchTeleSND, "Bosses/Witch Teleport");
    const bool pounders = IsLevel(179);
    LoadOrDispose(pounders, pounderSND[0], "Objects/Pounder A");
    LoadOrDispose(pounders, pounderSND[1], "Objects/Pounder B");
    LoadOrDispose(pounders, firejetSND, "Objects/Fire Jet");

    if (FPLACE.on) {
        const Rect r{0, 0, 208, 320};
        if (!tempPMAP) CreatePixMap2(16, &tempPMAP, &r, 1, 0, 1);
        FPLACE.alphaPixMap = tempPMAP ? GetPixMapAlpha(tempPMAP) : nullptr;
        if (tempPMAP && grafxFILE.open) {
            PushFile();
            SwitchFile(&grafxFILE);
            PlacePicture_Point(kPictType, "Fireplace"_p, tempPMAP, 0, 0, nullptr, nullptr);
            if (FPLACE.alphaPixMap)
                PlacePicture_Point(kPictType, "Fireplace (alpha)"_p, FPLACE.alphaPixMap, 0, 0, nullptr, nullptr);
            PopFile();
        }
        LoadGHSound(&fireplaceSND, "Loops/Fireplace");
        loopSND[0] = &fireplaceSND;
        LoadTrack(altMUSIC, "Tollen");
        LoadGHSound(&doorRumbleSND, "Doors/Door Rumble");
        LoadGHSound(&bigGateSND, "Doors/Big Gate");
        LoadGHSound(&deepSlamSND, "Big Boom");
        FPLACE.flameRect = Rect{360, 248, 416, 392};
        // Where the flames, their ripple's mask, the rippled flames and the
        // back fire lie in the fireplace's picture.
        FPLACE.sourceRect = kFlameSourcePict;
        FPLACE.maskRect = kFlameMaskPict;
        FPLACE.rippleRect = kFlameRipplePict;
        FPLACE.backFireRect = kBackFirePict;
        if (FPLACE.ripple.target == 0) FPLACE.ripple.target = 4;
        FPLACE.ripple.scale = 64;
    } else {
        if (tempPMAP) DestroyPixMap(&tempPMAP);
        FPLACE.alphaPixMap = nullptr;
        for (SndCommand2* s : {&fireplaceSND, &doorRumbleSND, &bigGateSND, &deepSlamSND}) DisposeSound(s);
    }

    if (IsLevel("Morvask's Throne Room"_p) || IsLevel("The End"_p) || IsLevel("The End 2"_p)) {
        // The villain's sheet has a pixmap of its own; the prince's is drawn
        // into the fore pixmap, which these rooms do not otherwise use.
        const Rect r{0, 0, 480, 640};
        if (!morvaskPMAP) CreatePixMap2(16, &morvaskPMAP, &r, 1, 0, 1);
        aldousPMAP = forePMAP;
        if (grafxFILE.open) {
            PushFile();
            SwitchFile(&grafxFILE);
            auto place = [](mac::PixMapHandle sheet, const unsigned char* name, const unsigned char* alphaName) {
                if (!sheet) return;
                PlacePicture_Point(kPictType, name, sheet, 0, 0, nullptr, nullptr);
                if (mac::PixMapHandle alpha = GetPixMapAlpha(sheet))
                    PlacePicture_Point(kPictType, alphaName, alpha, 0, 0, nullptr, nullptr);
            };
            place(morvaskPMAP, "Morvask"_p, "Morvask (alpha)"_p);
            place(aldousPMAP, "Aldous"_p, "Aldous (alpha)"_p);
            PopFile();
        }
        if (IsLevel("Morvask's Throne Room"_p))
            LoadMVThroneSheet();
        else if (mvthronePMAP)
            DestroyPixMap(&mvthronePMAP);
        LoadMorvask();
        mainMUSIC.SetVolume(256);
        altMUSIC.SetVolume(256);
        PlayMusic(IsLevel("Morvask's Throne Room"_p) ? &mainMUSIC : &altMUSIC, 1);
    } else {
        if (morvaskPMAP) DestroyPixMap(&morvaskPMAP);
        if (mvthronePMAP) DestroyPixMap(&mvthronePMAP);
        DisposeMorvask();
    }
    if (IsLevel("Morvask 3"_p))
        LoadMVThrone();
    else
        DisposeMVThrone();
}

void LoadBackgroundSound(const char* path)
{
    if (!path) return;
    if (backgroundSND.sampleHandle == nullptr) {
        LoadSoundFile(&backgroundSND, path, 1);
        loopSND[0] = &backgroundSND;
        return;
    }
    Str255 wanted;
    CToPStr(path, wanted);
    if (wanted[0] == backgroundSND.name[0] && std::memcmp(wanted + 1, backgroundSND.name + 1, wanted[0]) == 0) return;
    StopLoopChannel(loopCHAN[0]);
    DisposeSound(&backgroundSND);
    LoadSoundFile(&backgroundSND, path, 1);
    loopSND[0] = &backgroundSND;
}
