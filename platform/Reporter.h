// The headless reporter: where the engine's dialogs go when no window system
// is attached. Each report is written to stderr and kept in a short history;
// its answer comes from a script queued by a test, or is the default button.
// Also the store of the four "^0".."^3" parameter texts of the next dialogs.
#pragma once

#include "platform/MacTypes.h"

namespace mac {

void ParamText(const unsigned char* s0, const unsigned char* s1, const unsigned char* s2,
               const unsigned char* s3);
// Copies `in` into `out` (both length-prefixed) with "^0".."^3" replaced by
// the stored texts; the result is cut at 255 characters.
void SubstituteParamText(const unsigned char* in, unsigned char* out);

enum class ReportKind : UInt8 { kError, kAlert, kConfirm, kInput };

struct ReportRecord {
    ReportKind kind;
    Str255 message;  // as shown, parameters substituted
    Str255 detail;
    UInt32 answer;
};

// Shows one report headlessly and returns the command that ends it:
// the next scripted answer, else `defaultAnswer`.
UInt32 Report(ReportKind kind, const unsigned char* message, const unsigned char* detail, UInt32 defaultAnswer);

// Queues answers for the next reports (at most 32 are kept).
void ReporterScript(UInt32 answer);
void ReporterReset();  // clears the script and the history
int ReporterCount();   // reports since the last reset
// The n-th most recent report (0 = the latest), or null; the last 16 are kept.
const ReportRecord* ReporterRecent(int n);
// Whether reports are echoed to stderr (on by default): "[kind] message
// (detail)", the detail only when it has text; a report with neither
// message nor detail is not echoed.
void ReporterSetEcho(bool echo);

}  // namespace mac
