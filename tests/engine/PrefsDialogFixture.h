// The preferences window's surroundings for headless tests: the engine's
// window descriptions from resources/nibs, dialogs answered by the reporter,
// fresh preferences in a scratch home folder, and the mixers the audio
// settings start released afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Appl.h"
#include "engine/app/Dialogs.h"
#include "engine/app/NibDialogs.h"
#include "engine/app/Prefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "platform/Controls.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Nibs.h"
#include "platform/Reporter.h"

namespace prefsdialogtest {

class PrefsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = APPL;
        savedNibFolder = mac::GetNibFolder();
        mac::SetNibFolder(filetest::SourceNibFolder().c_str());
        LoadHVEngineNib();
        mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
        mac::ReporterReset();
        APPL.SetName("Gloamhold 3"_p, "GH3"_p);
        ResetPrefsForTesting();
        LoadPrefs();
    }
    void TearDown() override
    {
        ResetPrefsForTesting();
        if (HVEngineNIB) mac::DisposeNibReference(HVEngineNIB);
        HVEngineNIB = nullptr;
        mac::SetNibFolder(savedNibFolder.c_str());
        mac::SetDialogDisplay(mac::DialogDisplay::kAuto);
        DisposeSoundMixer();
        DisposeMusicMixer();
        APPL = saved;
    }

    filetest::TempFolder folder;
    filetest::ScopedEnv home{"GH3_HOME", folder.path().c_str()};
    ApplInfo saved;
    std::string savedNibFolder;
};

}  // namespace prefsdialogtest
