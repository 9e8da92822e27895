#include "platform/LaunchServices.h"

#include "platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


namespace mac {

namespace {

constexpr std::size_t kMaxURLLength = 4095;

bool ExecutableFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The opener's path, looked up along PATH here, before any fork, so that the
// child has nothing left to do but exec.
std::string FindOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string list = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        // An empty entry is the current folder.
        const std::string dir = end > start ? list.substr(start, end - start) : std::string(".");
        std::string candidate = dir + "/" + name;
        if (ExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts `path` with `argv` detached from this process: a first child starts
// the program as its own child and leaves at once, so the program never
// becomes a zombie of ours and we never wait for it to end. A pipe closed on
// exec tells whether the exec succeeded. The grandchild's process ID, or -1.
pid_t SpawnDetached(const char* path, char* const argv[])
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    int ids[2];  // the grandchild's ID travels back through a second pipe
    if (pipe2(ids, O_CLOEXEC) != 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        close(ids[0]);
        close(ids[1]);
        return -1;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            execv(path, argv);
            int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
            _exit(127);
        }
        ssize_t ignored = write(ids[1], &grandchild, sizeof grandchild);
        (void)ignored;
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    close(ids[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    pid_t grandchild = -1;
    if (read(ids[0], &grandchild, sizeof grandchild) != ssize_t(sizeof grandchild)) grandchild = -1;
    close(ids[0]);
    int execError = 0;
    ssize_t got;
    while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (grandchild < 0 || got > 0) return -1;  // data on the pipe: the exec failed
    return grandchild;
}

}  // namespace

bool IsOpenableURL(const char* url)
{
    if (!url) return false;
    const std::size_t length = std::strlen(url);
    if (length == 0 || length > kMaxURLLength) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(url[0])) return false;
    std::size_t i = 1;
    while (i < length && (letter(url[i]) || (url[i] >= '0' && url[i] <= '9') || url[i] == '+' || url[i] == '-' ||
                          url[i] == '.'))
        ++i;
    if (i >= length || url[i] != ':') return false;
    for (std::size_t k = 0; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(url[k]);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

OSStatus LSOpenURL(const char* url)
{
    if (!IsOpenableURL(url)) return paramErr;
    const std::string opener = FindOnPath(kURLOpenerName);
    if (opener.empty()) return fnfErr;
    std::string name = kURLOpenerName;
    std::string address = url;
    char* const argv[] = {name.data(), address.data(), nullptr};
    return SpawnDetached(opener.c_str(), argv) < 0 ? fnfErr : noErr;
}

OSStatus LSOpenApplication(const char* path, ProcessSerialNumber* psn)
{
    if (!path || !ExecutableFile(path)) return fnfErr;
    std::string program = path;
    char* const argv[] = {program.data(), nullptr};
    pid_t pid = SpawnDetached(program.c_str(), argv);
    if (pid < 0) return fnfErr;
    if (psn) *psn = ProcessSerialNumber{0, UInt32(pid)};
    return noErr;
}

}  // namespace mac
