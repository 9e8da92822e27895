// Drives the property-list reader with arbitrary text. Whatever the text, the
// reader must not crash or end the program, and the tree it builds must be one
// the engine can hold and write: kinds and names of at most 31 characters and
// values of at most 255, no '<' or '>' in any of them, no named element in an
// array and no unnamed array, at most 255 levels. Writing that tree must not
// fail, and reading it back must give a tree of the same kind. When that tree
// is one the text form can say in full (every child of a dictionary named: an
// unnamed one is written without a key line and so takes the key before it
// when read), writing and reading it again gives the same tree. A broken check
// traps.
#include <cstdint>
#include <cstring>

#include "engine/core/PLISTs.h"
#include "engine/core/TextBuffer.h"
#include "platform/Memory.h"

namespace {

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

bool Is(const unsigned char* s, const char* word)
{
    std::size_t n = std::strlen(word);
    return s[0] == n && std::memcmp(s + 1, word, n) == 0;
}

bool NoAngles(const unsigned char* s)
{
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] == '<' || s[i] == '>') return false;
    return true;
}

void CheckTree(const PlistTag* t, int depth)
{
    Check(depth <= PlistTag::kMaxDepth);
    Check(t->kind[0] <= 31 && t->name[0] <= 31);
    Check(NoAngles(t->kind) && NoAngles(t->name) && NoAngles(t->value));
    if (Is(t->kind, "array")) Check(t->name[0] != 0);
    Check(t->child.Size() <= PlistTag::kMaxChildren);
    bool inArray = Is(t->kind, "array");
    for (UInt32 i = 0; i < t->child.Size(); ++i) {
        const PlistTag* c = t->child[i];
        Check(c->parent == t);
        if (inArray) Check(c->name[0] == 0);
        if (Is(c->kind, "array")) Check(c->name[0] != 0);
        CheckTree(c, depth + 1);
    }
}

// Every child of every dictionary has a name.
bool Expressible(const PlistTag* t)
{
    bool inArray = Is(t->kind, "array");
    for (UInt32 i = 0; i < t->child.Size(); ++i) {
        const PlistTag* c = t->child[i];
        if (!inArray && c->name[0] == 0) return false;
        if (!Expressible(c)) return false;
    }
    return true;
}

bool Same(const PlistTag* a, const PlistTag* b)
{
    if (std::memcmp(a->kind, b->kind, a->kind[0] + 1u) || std::memcmp(a->name, b->name, a->name[0] + 1u) ||
        std::memcmp(a->value, b->value, a->value[0] + 1u))
        return false;
    SInt32 da = a->data ? mac::GetPtrSize(a->data) : 0, db = b->data ? mac::GetPtrSize(b->data) : 0;
    if (da != db || (da && std::memcmp(a->data, b->data, std::size_t(da)))) return false;
    if (a->child.Size() != b->child.Size()) return false;
    for (UInt32 i = 0; i < a->child.Size(); ++i)
        if (!Same(a->child[i], b->child[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    TextBuffer text;
    text.WriteData(data, SInt32(size));
    PlistTag first;
    if (first.LoadBuffer(&text) != 0) {
        Check(first.NumChildren() == 0);
        return 0;
    }
    CheckTree(&first, 0);

    TextBuffer written;
    first.SaveBuffer(&written);
    PlistTag second;
    Check(second.LoadBuffer(&written) == 0);
    CheckTree(&second, 0);

    if (!Expressible(&second)) return 0;
    TextBuffer rewritten;
    second.SaveBuffer(&rewritten);
    PlistTag third;
    Check(third.LoadBuffer(&rewritten) == 0);
    Check(Same(&second, &third));
    return 0;
}
