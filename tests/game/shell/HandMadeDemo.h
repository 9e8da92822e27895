// A demo file made by hand in the demos folder (demoFOLD), for the tests of
// the demo files and of the idle demo.
#pragma once

#include <gtest/gtest.h>

#include "engine/app/Demo.h"
#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "game/shell/DemoFiles.h"
#include "game/shell/HeroFiles.h"
#include "game/shell/Startup.h"
#include "tests/platform/FileTestSupport.h"

namespace demotest {

// A one-bit stream and an information record of that version: the room
// "Crypt", the hero "Someone", clock 2:03:04; no hero copies.
inline void MakeDemo(const char* name, NumVersion version)
{
    FileClass file;
    ASSERT_EQ(
        CreateFile(&file, filetest::P(name), kGameCreator, kDemoFileType, demoFOLD.spec.vRefNum, demoFOLD.dirID, 0),
        mac::noErr);
    ASSERT_EQ(OpenFile(&file, 0, 1, 1), mac::noErr);
    mainDEMO.Record();
    DemoBit(1);
    EXPECT_EQ(mainDEMO.Save(""_p), mac::noErr);
    mainDEMO.Reset();
    PlistTag tree;
    tree.SetString("Level Name", filetest::P("Crypt"));
    tree.SetString("Hero Name", filetest::P("Someone"));
    tree.SetNumber("Hour", 2);
    tree.SetNumber("Minute", 3);
    tree.SetNumber("Second", 4);
    PlistTag* v = tree.FindDictionary("Version", 1);
    v->SetNumber("Major Rev", version.majorRev);
    v->SetNumber("Minor Rev", version.minorAndBugRev);
    v->SetNumber("Stage", version.stage);
    v->SetNumber("Non Release", version.nonRelRev);
    EXPECT_EQ(SaveScrambledTree(&tree, kDemoInfoResType, nullptr, kDemoInfoID), mac::noErr);
    EXPECT_EQ(CloseFile(&file), mac::noErr);
}

}  // namespace demotest
