// The data check's program: gh3_datacheck [--placeholders <list>] <data
// folder> (the list names the frame arrays that may still show labelled
// shapes, one a line, "#" starting a comment: resources/frames/
// placeholders.txt; without it every array must be drawn), or
// gh3_datacheck --castle <plan file> [--census] <data folder> for the castle
// check alone (which the build runs, silent when it finds nothing), the
// census printed with --census. Sets the engine up as the game's start-up
// does as far as the readers need (no window, no sound device): the
// application record, the home file (the application's resource file in the
// data folder) and the data folders. Then runs the four check parts (or the
// castle check), each printing its faults. Exits 0 when no part found a
// fault and no alert was raised, 1 otherwise, 2 on misuse.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Appl.h"
#include "engine/app/Engine.h"
#include "engine/core/Files.h"
#include "game/shell/DataFiles.h"
#include "platform/Files.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tools/check/Check.h"

namespace {

constexpr const char* kAppFileName = "Gloamhold 3.rsrc";

}  // namespace

int main(int argc, char** argv)
{
    std::string plan, folder, placeholderList;
    bool census = false, usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--castle" && i + 1 < argc)
            plan = argv[++i];
        else if (arg == "--placeholders" && i + 1 < argc)
            placeholderList = argv[++i];
        else if (arg == "--census")
            census = true;
        else if (folder.empty() && !arg.empty() && arg[0] != '-')
            folder = arg;
        else
            usage = true;
    }
    if (usage || folder.empty() || (census && plan.empty())) {
        std::fprintf(stderr, "usage: %s [--placeholders <list>] [--castle <plan file> [--census]] <data folder>\n",
                     argv[0]);
        return 2;
    }
    std::error_code ec;
    const std::string data = std::filesystem::canonical(folder, ec).string();
    if (ec || !std::filesystem::is_directory(data)) {
        std::fprintf(stderr, "gh3_datacheck: no data folder at %s\n", folder.c_str());
        return 2;
    }
    std::vector<std::string> placeholders;
    if (!placeholderList.empty()) {
        std::ifstream in(placeholderList);
        if (!in) {
            std::fprintf(stderr, "gh3_datacheck: cannot read %s\n", placeholderList.c_str());
            return 2;
        }
        for (std::string line; std::getline(in, line);) {
            std::stringstream words(line.substr(0, line.find('#')));
            for (std::string name; words >> name;) placeholders.push_back(name);
        }
    }
    const std::string appFile = data + "/" + kAppFileName;
    if (!std::filesystem::is_regular_file(appFile)) {
        std::printf("missing: the application's resource file \"%s\"\n", kAppFileName);
        return 1;
    }

    // The program stands in the data folder, as the game's executable does in
    // a build tree, so the engine finds its files where the game would.
    mac::SetApplicationPathForTesting(appFile.c_str());
    mac::ReporterReset();
    APPL.SetName("Gloamhold 3"_p, "GH3"_p);
    APPL.SetCreatorCode(kGameCreator);
    APPL.gameDepth = 16;
    APPL.auxDepth = 16;
    SetUpHomeFile();
    int faults = 0;
    if (homeFILE.refNum == mac::kSystemResFile) {
        std::printf("fault: the application's resource file did not open as the home file\n");
        ++faults;
    } else {
        ActivateBundleResources(nullptr);
        if (!plan.empty()) {
            faults += CheckCastle(data, plan, census);
        } else {
            faults += CheckTables(data);
            faults += CheckFrames(data, placeholders);
            faults += CheckAudio(data);
            faults += CheckRooms(data);
        }
    }
    // Closing the home file releases every resource the checks loaded from it.
    if (homeFILE.refNum != mac::kSystemResFile) mac::CloseResFile(homeFILE.refNum);
    const int alerts = mac::ReporterCount();
    if (alerts > 0) std::printf("%d alert(s) were raised while loading\n", alerts);
    if (faults > 0) std::printf("%d fault(s) found\n", faults);
    // The castle check the build runs says nothing when all is well.
    if (faults == 0 && alerts == 0 && plan.empty()) std::printf("gh3_datacheck: %s is complete\n", data.c_str());
    return faults == 0 && alerts == 0 ? 0 : 1;
}
