// A fresh hero profile for the tests of the profile, its files, its keys and
// colours and the settings screen: the game at 16 bits, the reporter reset
// and quiet, the application record put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "game/shell/HeroFile.h"
#include "platform/Reporter.h"

namespace herotest {

class HeroProfileTest : public ::testing::Test {
protected:
    explicit HeroProfileTest(SInt8 skill = kSkillNovice) : skill_(skill) {}

    void SetUp() override
    {
        saved = APPL;
        APPL.gameDepth = 16;
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        hero.New(skill_);
    }
    void TearDown() override
    {
        mac::ReporterSetEcho(true);
        APPL = saved;
    }

    ApplInfo saved;
    HeroFile hero;

private:
    SInt8 skill_;
};

}  // namespace herotest
