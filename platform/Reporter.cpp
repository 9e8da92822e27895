#include "platform/Reporter.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace mac {
namespace {

// Nothing here allocates: a report may be about memory running out.
Str255 paramTexts[4];

constexpr int kScriptSize = 32;
constexpr int kHistorySize = 16;
UInt32 script[kScriptSize];
int scriptHead = 0, scriptCount = 0;
ReportRecord history[kHistorySize];
int reportCount = 0;
bool echo = true;
std::mutex reportLock;

void CopyP(const unsigned char* src, unsigned char* dst)
{
    if (!src) {
        dst[0] = 0;
        return;
    }
    std::memcpy(dst, src, std::size_t(src[0]) + 1);
}

const char* KindName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::kError: return "error";
    case ReportKind::kAlert: return "alert";
    case ReportKind::kConfirm: return "confirm";
    case ReportKind::kInput: return "input";
    }
    return "report";
}

}  // namespace

void ParamText(const unsigned char* s0, const unsigned char* s1, const unsigned char* s2,
               const unsigned char* s3)
{
    CopyP(s0, paramTexts[0]);
    CopyP(s1, paramTexts[1]);
    CopyP(s2, paramTexts[2]);
    CopyP(s3, paramTexts[3]);
}

void SubstituteParamText(const unsigned char* in, unsigned char* out)
{
    Str255 result;
    int n = 0;
    int len = in ? in[0] : 0;
    for (int i = 1; i <= len && n < 255; ++i) {
        if (in[i] == '^' && i < len && in[i + 1] >= '0' && in[i + 1] <= '3') {
            const unsigned char* p = paramTexts[in[i + 1] - '0'];
            for (int k = 1; k <= p[0] && n < 255; ++k) result[++n] = p[k];
            ++i;
        } else {
            result[++n] = in[i];
        }
    }
    result[0] = UInt8(n);
    std::memcpy(out, result, std::size_t(n) + 1);
}

UInt32 Report(ReportKind kind, const unsigned char* message, const unsigned char* detail, UInt32 defaultAnswer)
{
    std::lock_guard<std::mutex> guard(reportLock);
    ReportRecord& r = history[reportCount % kHistorySize];
    r.kind = kind;
    SubstituteParamText(message, r.message);
    SubstituteParamText(detail, r.detail);
    r.answer = defaultAnswer;
    if (scriptCount > 0) {
        r.answer = script[scriptHead];
        scriptHead = (scriptHead + 1) % kScriptSize;
        scriptCount--;
    }
    reportCount++;
    // A window with no text to show (a dialog made only of controls) leaves
    // no line: an empty "[alert] " says nothing.
    if (echo && (r.message[0] || r.detail[0])) {
        std::fprintf(stderr, "[%s] %.*s", KindName(kind), int(r.message[0]), reinterpret_cast<char*>(r.message + 1));
        if (r.detail[0]) std::fprintf(stderr, " (%.*s)", int(r.detail[0]), reinterpret_cast<char*>(r.detail + 1));
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    return r.answer;
}

void ReporterScript(UInt32 answer)
{
    std::lock_guard<std::mutex> guard(reportLock);
    if (scriptCount == kScriptSize) return;
    script[(scriptHead + scriptCount) % kScriptSize] = answer;
    scriptCount++;
}

void ReporterReset()
{
    std::lock_guard<std::mutex> guard(reportLock);
    scriptHead = scriptCount = 0;
    reportCount = 0;
}

int ReporterCount() { return reportCount; }

const ReportRecord* ReporterRecent(int n)
{
    if (n < 0 || n >= kHistorySize || n >= reportCount) return nullptr;
    return &history[(reportCount - 1 - n) % kHistorySize];
}

void ReporterSetEcho(bool on) { echo = on; }

}  // namespace mac
