// Reading one long property list: a dictionary of n integer keys in the text
// the engine writes (what a room, a hero or the preferences file holds, made
// large). The reader looks each key up among the children it has read so
// far, so a list of the largest size a node takes shows whether that lookup
// and the growing list stay linear. Goal: 65,535 keys in under 50 ms.
//
// Each node is a block of some 640 bytes, so a large list touches tens of
// megabytes of fresh memory, and the C library hands it back to the system
// when the tree is freed between iterations. Where a page fault is dear (some
// virtual machines) that dominates the figure; MALLOC_TRIM_THRESHOLD_=2000000000
// in the environment keeps the memory and leaves the reader's own time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"

namespace {

// The text of a dictionary of n keys "Key 00000" ... with their numbers, as
// the writer lays it out (carriage returns, a tab per level). It is put
// together here, not written from a tree: building the tree costs a lookup
// per key too, which is not what is measured.
void MakeText(TextBuffer* buffer, int n)
{
    std::string text = "<dict>\r";
    for (int i = 0; i < n; ++i) {
        char entry[80];
        std::snprintf(entry, sizeof entry, "\t<key>Key %05d</key>\r\t<integer>%d</integer>\r", i, i * 7);
        text += entry;
    }
    text += "</dict>";
    buffer->WriteData(text.data(), SInt32(text.size()));
}

void BM_PlistRead(benchmark::State& state)
{
    const int n = int(state.range(0));
    TextBuffer buffer;
    MakeText(&buffer, n);
    for (auto _ : state) {
        auto root = std::make_unique<PlistTag>();
        root->LoadBuffer(&buffer);
        if (root->NumChildren() != n) state.SkipWithError("keys lost");
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();  // the tree's release is not the reader's
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlistRead)->Arg(1000)->Arg(16000)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
