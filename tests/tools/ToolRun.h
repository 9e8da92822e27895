// Running the data builder and the data check from the tests, with their
// output (both streams) caught.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tooltest {

struct Outcome {
    int status;
    std::string output;
};

// Runs the command through the shell.
inline Outcome RunCommand(const std::string& command)
{
    Outcome run{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A path as one shell word (the tests' paths hold no single quote).
inline std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The builder on `resources`, writing into `out`.
inline Outcome Build(const std::string& resources, const std::string& out)
{
    return RunCommand("ASAN_OPTIONS=detect_leaks=0 " + Quoted(GH3_DATABUILDER_PATH) + " " + Quoted(resources) + " " +
                      Quoted(out));
}

// The check on the data folder `data`, with the placeholder list of the
// sources.
inline Outcome Check(const std::string& data)
{
    return RunCommand("ASAN_OPTIONS=detect_leaks=0 " + Quoted(GH3_DATACHECK_PATH) + " --placeholders " +
                      Quoted(std::string(GH3_RESOURCES_PATH) + "/frames/placeholders.txt") + " " + Quoted(data));
}

}  // namespace tooltest
