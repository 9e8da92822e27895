// Drives the nib reader with arbitrary text. Whatever the text, the reader
// must not crash: it refuses the description (with a reason) or builds a
// window whose controls all lie in the tree, which is then released. The
// window is never shown: dialogs are headless here. A broken check traps.
#include <cstddef>
#include <cstdint>

#include "platform/Controls.h"
#include "platform/Nibs.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

int CountTree(mac::ControlRef parent, int depth)
{
    Check(depth < 300);
    int n = 0;
    for (UInt16 i = 1; i <= mac::CountSubControls(parent); ++i) {
        mac::ControlRef c = nullptr;
        Check(mac::GetIndexedSubControl(parent, i, &c) == mac::noErr && mac::GetSuperControl(c) == parent);
        n += 1 + CountTree(c, depth + 1);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mac::SetDialogDisplay(mac::DialogDisplay::kHeadless);
    mac::WindowRef window = nullptr;
    OSStatus err = mac::CreateWindowFromNibText(reinterpret_cast<const char*>(data), size, &window);
    if (err == mac::nibParseErr) {
        Check(window == nullptr && mac::NibLastError()[0] != 0);
        return 0;
    }
    if (err != mac::noErr) return 0;
    Check(window != nullptr);
    Check(CountTree(mac::GetRootControl(window), 0) <= 256);
    mac::DrawControls(window);
    mac::DisposeWindow(window);
    return 0;
}
