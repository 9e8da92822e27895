// Replays a fuzz target's corpus: `fuzz_replay <target> <files or folders>`.
// Every file named, or every file in a folder named, goes once through the
// target. Failures show up as crashes or sanitizer reports, as under the fuzzer.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FuzzTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

// The build lists every target here, each under its file's name.
#include "FuzzTargets.inc"

bool RunFile(const FuzzTarget& target, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    target.run(bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const FuzzTarget* target = nullptr;
    if (argc > 1)
        for (const FuzzTarget& t : kFuzzTargets)
            if (std::strcmp(t.name, argv[1]) == 0) target = &t;
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> <files or folders>\ntargets:", argv[0]);
        for (const FuzzTarget& t : kFuzzTargets) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 1;
    }
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        struct stat st;
        if (stat(argv[i], &st) != 0) {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            return 1;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (!RunFile(*target, argv[i])) return 1;
            files++;
            continue;
        }
        DIR* dir = opendir(argv[i]);
        if (!dir) return 1;
        std::vector<std::string> names;
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') names.push_back(std::string(argv[i]) + "/" + e->d_name);
        closedir(dir);
        for (const std::string& name : names) {
            if (!RunFile(*target, name)) return 1;
            files++;
        }
    }
    std::printf("replayed %d inputs\n", files);
    return files > 0 ? 0 : 1;
}
