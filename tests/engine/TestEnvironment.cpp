// The engine tests run with the application record filled as the game fills
// it where the engine's tables depend on it: 16-bit drawing.
#include <gtest/gtest.h>

#include "engine/core/Appl.h"

namespace {
class GameRecordEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        APPL.gameDepth = 16;
        APPL.auxDepth = 16;
    }
};
const auto* const gameRecord = ::testing::AddGlobalTestEnvironment(new GameRecordEnvironment);
}  // namespace
