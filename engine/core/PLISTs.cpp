#include "engine/core/PLISTs.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Alerts.h"
#include "engine/core/Files.h"
#include "engine/core/TextBuffer.h"
#include "engine/core/TextCodecs.h"
#include "engine/core/TextUtils.h"
#include "platform/Endian.h"
#include "platform/Memory.h"

namespace {

const unsigned char* const kDisposeMessage = "DisposePtr():  Couldn't dispose the pointer!  File:  HV_PLISTs"_p;

constexpr int kMaxKind = 31;
constexpr int kMaxValueRead = 254;

// The writer's state for one SaveBuffer: the indentation, and whether the
// root is being written. Indentation past 255 tabs is counted in tabsOver so
// that every removal still matches its addition.
Str255 tabsStr;
int tabsOver = 0;
Boolean firstTag = 0;

void PushTab()
{
    if (tabsStr[0] < 255)
        tabsStr[++tabsStr[0]] = '\t';
    else
        tabsOver++;
}

void PopTab()
{
    if (tabsOver)
        tabsOver--;
    else if (tabsStr[0])
        tabsStr[0]--;
}

// Copies at most `max` characters of the C string s (null: empty) into the
// length-prefixed out.
void CopyCapped(const char* s, unsigned char* out, int max)
{
    int n = s ? int(strnlen(s, std::size_t(max))) : 0;
    if (n) std::memcpy(out + 1, s, std::size_t(n));
    out[0] = static_cast<unsigned char>(n);
}

// The same for a length-prefixed source.
void CopyCapped(const unsigned char* s, unsigned char* out, int max)
{
    int n = s ? (s[0] < max ? s[0] : max) : 0;
    if (n) std::memmove(out + 1, s + 1, std::size_t(n));
    out[0] = static_cast<unsigned char>(n);
}

bool HasAngle(const unsigned char* s)
{
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] == '<' || s[i] == '>') return true;
    return false;
}

bool Is(const unsigned char* s, const char* word)
{
    std::size_t n = std::strlen(word);
    return s[0] == n && std::memcmp(s + 1, word, n) == 0;
}

bool IsContainer(const unsigned char* kind) { return Is(kind, "dict") || Is(kind, "array"); }

void DisposeBlock(Ptr p)
{
    if (!p) return;
    mac::DisposePtr(p);
    if (mac::MemError() != mac::noErr) ErrorDialog(kDisposeMessage, ""_p, 0, 1);
}

Ptr NewBlock(SInt32 size, const unsigned char* where)
{
    Ptr p = mac::NewPtrClear(size);
    if (!p) ErrorDialog(kMemoryErrorMessage, where, 1, 1);
    return p;
}

// The text form as the reader takes it. Between tags only blanks (space,
// tab, carriage return, line feed) may stand. A tag is '<', an optional '/',
// one of the words below and '>'. Every element but the booleans is closed by
// its own closing tag; a key holds 1 to n characters (cut to 31) up to
// "</key>"; an "integer" holds a decimal number, a "real" a number in decimal
// or exponent form, a "data" element base64 text, a "string" any characters
// but '<' and '>' (cut to 254). A boolean is "<true/>" or "<false/>":
// "<true>" and "<false>" left unclosed are damage too. Anything else (a misspelt or unknown tag, a
// tag cut short, a closing tag that does not close the open element, stray
// text, an element left open at the end) refuses the whole text, so that a
// damaged file is never read as a good one with its values shifted.
enum class Word {
    kKey, kDict, kArray, kString, kInteger, kReal, kData, kBoolean, kTrueSlash, kFalseSlash, kTrue, kFalse, kUnknown
};

struct KnownWord {
    const char* text;
    Word word;
};
constexpr KnownWord kKnownWords[] = {
    {"key", Word::kKey},         {"dict", Word::kDict},         {"array", Word::kArray},
    {"string", Word::kString},   {"integer", Word::kInteger},   {"real", Word::kReal},
    {"data", Word::kData},       {"boolean", Word::kBoolean},   {"true/", Word::kTrueSlash},
    {"false/", Word::kFalseSlash},
    {"true", Word::kTrue},       {"false", Word::kFalse},
};

// The longest word of a tag the reader knows, and a little more.
constexpr std::size_t kMaxTagWord = 8;

// A read position in the text.
struct Cursor {
    const unsigned char* p;
    const unsigned char* end;
};

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Passes over blanks and the '<' that follows them; false when other text
// stands there or the text ends.
bool NextTag(Cursor& c)
{
    while (c.p < c.end && IsBlank(*c.p)) ++c.p;
    if (c.p >= c.end || *c.p != '<') return false;
    ++c.p;
    return true;
}

// After the '<': an optional '/' (closing), the word and the '>'. False for a
// tag cut short, empty or too long to be one the reader knows.
bool ReadTagWord(Cursor& c, bool* closing, std::string_view* text)
{
    *closing = c.p < c.end && *c.p == '/';
    if (*closing) ++c.p;
    const unsigned char* start = c.p;
    while (c.p < c.end && *c.p != '>' && *c.p != '<' && std::size_t(c.p - start) <= kMaxTagWord) ++c.p;
    if (c.p >= c.end || *c.p != '>' || c.p == start) return false;
    *text = std::string_view(reinterpret_cast<const char*>(start), std::size_t(c.p - start));
    ++c.p;
    return true;
}

Word WordOf(std::string_view text)
{
    for (const KnownWord& w : kKnownWords)
        if (text == w.text) return w.word;
    return Word::kUnknown;
}

const char* TextOf(Word word)
{
    for (const KnownWord& w : kKnownWords)
        if (w.word == word) return w.text;
    return "";
}

// Takes "</" word ">" at the position.
bool TakeClosing(Cursor& c, Word word)
{
    const std::string closing = std::string("</") + TextOf(word) + ">";
    if (std::size_t(c.end - c.p) < closing.size() || std::memcmp(c.p, closing.data(), closing.size())) return false;
    c.p += closing.size();
    return true;
}

// The characters from the position up to the next '<' (which stays unread);
// false when the text ends first.
bool TakeRun(Cursor& c, std::string_view* run)
{
    const unsigned char* start = c.p;
    while (c.p < c.end && *c.p != '<') ++c.p;
    if (c.p >= c.end) return false;
    *run = std::string_view(reinterpret_cast<const char*>(start), std::size_t(c.p - start));
    return true;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Empty (read as 0), or an optional sign and at least one digit.
bool IsInteger(std::string_view s)
{
    if (s.empty()) return true;
    if (s[0] == '-' || s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    for (char ch : s)
        if (!IsDigit(ch)) return false;
    return true;
}

// Empty (read as 0), or an optional sign, digits with at most one point (at
// least one digit), and an optional exponent: 'e' or 'E', an optional sign and
// digits.
bool IsReal(std::string_view s)
{
    if (s.empty()) return true;
    std::size_t i = 0;
    auto sign = [&] {
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    };
    auto digits = [&] {
        std::size_t from = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        return i - from;
    };
    sign();
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (!mantissa) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        sign();
        if (!digits()) return false;
    }
    return i == s.size();
}

bool IsBase64(std::string_view s)
{
    for (char ch : s)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || IsDigit(ch) || ch == '+' || ch == '/' ||
              ch == '='))
            return false;
    return true;
}

// The run as a length-prefixed text, cut to max characters.
void CopyRun(std::string_view run, unsigned char* out, std::size_t max)
{
    const std::size_t n = run.size() < max ? run.size() : max;
    if (n) std::memcpy(out + 1, run.data(), n);
    out[0] = static_cast<unsigned char>(n);
}

// What an element holds, read after its opening tag up to and including its
// closing tag: the value (cut as the tree holds it) or, for "data", the text.
// False when the element is malformed or left open.
bool ReadContent(Cursor& c, Word word, unsigned char* value, std::string_view* dataText)
{
    value[0] = 0;
    std::string_view run;
    switch (word) {
    case Word::kDict:
    case Word::kArray:
    case Word::kTrueSlash:
    case Word::kFalseSlash:
        return true;
    case Word::kTrue:
    case Word::kFalse:
        // Only where the caller allows it (see ReadLevel): an unset boolean
        // as older builds wrote it ("<false>" on a line of its own) and the
        // same read back and written again ("<false></false>").
        TakeClosing(c, word);
        return true;
    case Word::kBoolean:
        // The element form of a boolean: "true" or "false" (with or without
        // the slash); any other text is a boolean neither true nor false, as
        // a lookup makes it.
        if (!TakeRun(c, &run) || run.find('>') != std::string_view::npos) return false;
        CopyRun(run == "true" || run == "true/" ? "true/" : run == "false/" || run == "false" ? "false/" : "false",
                value, kMaxValueRead);
        break;
    case Word::kKey:
    case Word::kString:
        if (!TakeRun(c, &run) || run.find('>') != std::string_view::npos) return false;
        if (word == Word::kKey && run.empty()) return false;
        CopyRun(run, value, word == Word::kKey ? std::size_t(kMaxKind) : std::size_t(kMaxValueRead));
        break;
    case Word::kInteger:
    case Word::kReal:
        if (!TakeRun(c, &run) || !(word == Word::kInteger ? IsInteger(run) : IsReal(run))) return false;
        CopyRun(run, value, kMaxValueRead);
        break;
    case Word::kData:
        if (!TakeRun(c, &run) || !IsBase64(run)) return false;
        *dataText = run;
        break;
    case Word::kUnknown:
        return false;
    }
    return TakeClosing(c, word);
}

// Whether the key (length-prefixed) is one of the caller's keys.
bool IsOldUnsetKey(const unsigned char* key, std::span<const char* const> keys)
{
    for (const char* k : keys)
        if (std::strlen(k) == key[0] && std::memcmp(k, key + 1, key[0]) == 0) return true;
    return false;
}

// The reader's word ends: '<' and '>' end every word, and space, ',' and the
// non-breaking space 202 belong to words.
void PrepareSkipChars(TextBuffer* buffer)
{
    if (!buffer->CheckSkipChar('<')) buffer->AddSkipChar('<');
    if (!buffer->CheckSkipChar('>')) buffer->AddSkipChar('>');
    buffer->RemoveSkipChar(' ');
    buffer->RemoveSkipChar(',');
    buffer->RemoveSkipChar(202);
}

}  // namespace

// ===========================================================================
// Structure
// ===========================================================================

PlistTag::PlistTag() : data(nullptr), parent(nullptr), child(0, "(unnamed)"_p)
{
    Init();
    CopyCapped("dict", kind, kMaxKind);
}

PlistTag::~PlistTag()
{
    DeleteChildren();
    ReleaseData();
}

void PlistTag::Init()
{
    kind[0] = 0;
    name[0] = 0;
    value[0] = 0;
    parent = nullptr;
    DeleteChildren();
    child.SetName("child"_p, -1);
    ReleaseData();
}

void PlistTag::ReleaseData()
{
    Ptr old = data;
    data = nullptr;
    DisposeBlock(old);
}

void PlistTag::GetName(unsigned char* out) const
{
    if (out) CopyString(name, out);
}

void PlistTag::GetValue(unsigned char* out) const
{
    if (out) CopyString(value, out);
}

UInt16 PlistTag::NumChildren() const { return UInt16(child.Size()); }

PlistTag* PlistTag::GetChild(UInt16 i) const { return i < child.Size() ? child[i] : nullptr; }

bool PlistTag::Contains(const PlistTag* node) const
{
    for (; node; node = node->parent)
        if (node == this) return true;
    return false;
}

// ===========================================================================
// Creation
// ===========================================================================

// While the reader fills a node, its children are gathered here rather than
// in the node's array (which grows one element at a time), and under a
// dictionary the first child of each kind and name is looked up in a hash
// table (open addressing, at most half full) rather than by a walk of the
// list. Commit puts the list back into the node; until then the node's own
// array is not read.
struct PlistTag::ReadIndex {
    explicit ReadIndex(PlistTag* node) : owner(node), list(node->child.Data(), node->child.Data() + node->child.Size())
    {
        if (Is(node->kind, "array")) return;  // an array's children are never looked up
        for (PlistTag* c : list) Named(c);
    }
    ~ReadIndex() { Commit(); }
    ReadIndex(const ReadIndex&) = delete;
    ReadIndex& operator=(const ReadIndex&) = delete;

    // FNV-1a over kind and name with their length bytes, so that no two pairs
    // run together.
    static UInt64 Hash(const unsigned char* kind, const unsigned char* name)
    {
        UInt64 h = 14695981039346656037ull;
        for (int i = 0; i <= kind[0]; ++i) h = (h ^ kind[i]) * 1099511628211ull;
        for (int i = 0; i <= name[0]; ++i) h = (h ^ name[i]) * 1099511628211ull;
        return h;
    }

    // The first child of this kind and name, as Find gives it.
    PlistTag* Find(const unsigned char* kind, const unsigned char* name) const
    {
        if (slots.empty()) return nullptr;
        const Slot& slot = slots[Probe(Hash(kind, name), kind, name)];
        return slot.node;
    }

    void Append(PlistTag* node) { list.push_back(node); }
    // Indexes a child once its kind and name are final; only the first of a
    // kind and name is kept, as Find would find it.
    void Named(PlistTag* node)
    {
        if (2 * (used + 1) > slots.size()) Grow();
        const UInt64 hash = Hash(node->kind, node->name);
        Slot& slot = slots[Probe(hash, node->kind, node->name)];
        if (slot.node) return;
        slot = Slot{hash, node};
        ++used;
    }

    void Commit()
    {
        Array<PlistTag*>& child = owner->child;
        if (child.Size() == list.size()) return;
        child.ManualInit(UInt32(list.size()));
        for (UInt32 i = 0; i < child.Size(); ++i) child[i] = list[i];
    }

    struct Slot {
        UInt64 hash;
        PlistTag* node;  // null: empty
    };

    // The slot holding this kind and name, or the empty one where it would go.
    std::size_t Probe(UInt64 hash, const unsigned char* kind, const unsigned char* name) const
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = std::size_t(hash) & mask;
        for (;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (!slot.node) return i;
            if (slot.hash == hash && EqualStr(slot.node->kind, kind, 1, 1) && EqualStr(slot.node->name, name, 1, 1))
                return i;
        }
    }

    // Twice the slots (16 at first), every entry moved to its new place.
    void Grow()
    {
        std::vector<Slot> old(slots.empty() ? 16 : 2 * slots.size(), Slot{0, nullptr});
        old.swap(slots);
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.node) continue;
            std::size_t i = std::size_t(slot.hash) & mask;
            while (slots[i].node) i = (i + 1) & mask;
            slots[i] = slot;
        }
    }

    PlistTag* owner;
    std::vector<PlistTag*> list;
    std::vector<Slot> slots;  // a power of two of them, or none
    std::size_t used = 0;
};

PlistTag* PlistTag::AddTag(const unsigned char* newKind, const unsigned char* newName, const unsigned char* newValue,
                           ReadIndex* index)
{
    bool inArray = Is(kind, "array");
    if (inArray && newName[0]) {
        ErrorDialog("PlistTag::NewTag() failed because array children can't have names."_p, "PlistTag::NewTag()"_p,
                    0, 1);
        return nullptr;
    }
    if (HasAngle(newKind) || HasAngle(newName) || HasAngle(newValue)) return nullptr;

    PlistTag* node = nullptr;
    if (!inArray) {
        node = index ? index->Find(newKind, newName) : Find(newKind, newName);
        if (node && Is(newKind, "data")) {
            CopyCapped(newValue, node->value, 255);
            return node;
        }
        if (!Is(kind, "dict")) {
            ParamText_(kind, nullptr, nullptr, nullptr);
            ErrorDialog("Can't create a plist child from a \"^0\" tag."_p, "PlistTag::NewTag()"_p, 0, 1);
            return nullptr;
        }
    }
    const bool made = !node;
    if (made) {
        node = new PlistTag;
        if (index) {
            index->Append(node);
        } else {
            child.Resize(child.Size() + 1, 0);
            child[child.Size() - 1] = node;
        }
        node->parent = this;
    }
    CopyCapped(newKind, node->kind, kMaxKind);
    if (inArray && Is(newKind, "dict")) return node;  // an array's dictionary keeps only its kind
    CopyCapped(newName, node->name, kMaxKind);
    CopyCapped(newValue, node->value, 255);
    if (made && index && !inArray) index->Named(node);
    return node;
}

PlistTag* PlistTag::NewTag(const char* newKind, const char* newName, const char* newValue)
{
    Str31 k, n;
    Str255 v;
    CopyCapped(newKind, k, kMaxKind);
    CopyCapped(newName, n, kMaxKind);
    CopyCapped(newValue, v, 255);
    return AddTag(k, n, v);
}

PlistTag* PlistTag::NewDictionary(const char* newName) { return NewTag("dict", newName, ""); }
PlistTag* PlistTag::NewNumber(const char* newName, UInt16 n) { return NewTag("integer", newName, Str("%d", int(n))); }
PlistTag* PlistTag::NewChar(const char* newName, char n)
{
    return NewTag("integer", newName, Str("%d", int(SInt8(n))));
}
PlistTag* PlistTag::NewShort(const char* newName, SInt16 n) { return NewTag("integer", newName, Str("%d", int(n))); }
PlistTag* PlistTag::NewLong(const char* newName, SInt32 n) { return NewTag("integer", newName, Str("%d", int(n))); }
PlistTag* PlistTag::NewBoolean(const char* newName, unsigned char b)
{
    return NewTag("boolean", newName, b ? "true/" : "false/");
}

// ===========================================================================
// Lookup
// ===========================================================================

PlistTag* PlistTag::Find(const unsigned char* findKind, const unsigned char* findName) const
{
    for (UInt32 i = 0; i < child.Size(); ++i)
        if (EqualStr(child[i]->kind, findKind, 1, 1) && EqualStr(child[i]->name, findName, 1, 1)) return child[i];
    return nullptr;
}

PlistTag* PlistTag::FindTagP(const unsigned char* findKind, const unsigned char* findName, unsigned char create)
{
    if (PlistTag* found = Find(findKind, findName)) return found;
    if (!create) return nullptr;
    const unsigned char* initial = ""_p;
    if (Is(findKind, "integer") || Is(findKind, "real"))
        initial = "0"_p;
    else if (Is(findKind, "boolean"))
        initial = "false"_p;
    return AddTag(findKind, findName, initial);
}

PlistTag* PlistTag::FindTag(const char* findKind, const char* findName, unsigned char create)
{
    Str31 k, n;
    CopyCapped(findKind, k, kMaxKind);
    CopyCapped(findName, n, kMaxKind);
    return FindTagP(k, n, create);
}

PlistTag* PlistTag::FindString(const char* n, unsigned char create) { return FindTag("string", n, create); }
PlistTag* PlistTag::FindDictionary(const char* n, unsigned char create) { return FindTag("dict", n, create); }
PlistTag* PlistTag::FindNumber(const char* n, unsigned char create) { return FindTag("integer", n, create); }
PlistTag* PlistTag::FindShort(const char* n, unsigned char create) { return FindTag("integer", n, create); }
PlistTag* PlistTag::FindBoolean(const char* n, unsigned char create) { return FindTag("boolean", n, create); }
PlistTag* PlistTag::FindData(const char* n, unsigned char create) { return FindTag("data", n, create); }

PlistTag* PlistTag::GetTag(const char* findKind, const char* findName, unsigned char* valueOut, unsigned char create)
{
    PlistTag* node = FindTag(findKind, findName, create);
    if (node) {
        if (valueOut) CopyString(node->value, valueOut);
    } else if (create) {
        AlertDialog("Error:  FindTag() couldn't make a new tag."_p, PStr(findName), "OK"_p);
    }
    return node;
}

PlistTag* PlistTag::GetString(const char* n, unsigned char* out, unsigned char create)
{
    return GetTag("string", n, out, create);
}

PlistTag* PlistTag::GetNumber(const char* n, SInt32* out, unsigned char create)
{
    Str255 text;
    PlistTag* node = GetTag("integer", n, text, create);
    if (node && out) *out = NumStr(text);
    return node;
}

PlistTag* PlistTag::GetLong(const char* n, SInt32* out, unsigned char create) { return GetNumber(n, out, create); }

PlistTag* PlistTag::GetShort(const char* n, SInt16* out, unsigned char create)
{
    SInt32 number = 0;
    PlistTag* node = GetNumber(n, &number, create);
    if (node && out) *out = SInt16(number);
    return node;
}

PlistTag* PlistTag::GetChar(const char* n, char* out, unsigned char create)
{
    SInt32 number = 0;
    PlistTag* node = GetNumber(n, &number, create);
    if (node && out) *out = char(number);
    return node;
}

PlistTag* PlistTag::GetBoolean(const char* n, unsigned char* out, unsigned char create)
{
    Str255 text;
    PlistTag* node = GetTag("boolean", n, text, create);
    if (node && out) {
        if (Is(text, "true/"))
            *out = 1;
        else if (Is(text, "false/"))
            *out = 0;
    }
    return node;
}

PlistTag* PlistTag::GetRealNumber(const char* n, double* out, unsigned char create)
{
    Str255 text;
    PlistTag* node = GetTag("real", n, text, create);
    if (node && out) PStringToDouble(text, out);
    return node;
}

OSErr PlistTag::GetData(const char* n, void** block, SInt32* size)
{
    PlistTag* node = FindTag("data", n, 0);
    if (!node || !block) return -1;
    SInt32 textLength = node->data ? mac::GetPtrSize(node->data) : 0;
    UInt32 room = base64_decodeSizeNeeded(UInt32(textLength));
    Ptr bytes = NewBlock(SInt32(room), "PlistTag::GetData()"_p);
    if (!bytes) return -1;
    int count = node->data ? base64_decode(node->data, bytes, textLength, int(room)) : 0;
    if (count < 0) count = 0;
    mac::SetPtrSize(bytes, count);
    *block = bytes;
    if (size) *size = count;
    return 0;
}

// ===========================================================================
// Setters
// ===========================================================================

OSErr PlistTag::SetString(const char* n, const unsigned char* s)
{
    if (!s || HasAngle(s)) return -1;
    PlistTag* node = FindTag("string", n, 1);
    if (!node) return -1;
    CopyString(s, node->value);
    return 0;
}

OSErr PlistTag::SetNumber(const char* n, SInt32 number)
{
    PlistTag* node = FindTag("integer", n, 1);
    if (!node) return -1;
    node->value[0] = 0;
    AddNumToString(number, node->value);
    return 0;
}

OSErr PlistTag::SetShort(const char* n, SInt16 number) { return SetNumber(n, number); }

OSErr PlistTag::SetBoolean(const char* n, unsigned char b)
{
    PlistTag* node = FindTag("boolean", n, 1);
    if (!node) return -1;
    CopyString(b ? "true/"_p : "false/"_p, node->value);
    return 0;
}

OSErr PlistTag::SetData(const char* n, const void* bytes, SInt32 size)
{
    if (size == -1) size = bytes ? mac::GetPtrSize(static_cast<Ptr>(const_cast<void*>(bytes))) : 0;
    if (size < 0 || (!bytes && size > 0)) return -1;
    UInt32 room = base64_encodeSizeNeeded(UInt32(size));
    if (room > UInt32(kBase64DefaultMax) + 1) return -1;  // more text than the encoder writes
    Ptr text = NewBlock(SInt32(room ? room : 1), "PlistTag::SetData()"_p);
    if (!text) return -1;
    int length = base64_encode(bytes, text, size, int(room ? room - 1 : 0));
    PlistTag* node = length < 0 ? nullptr : FindTag("data", n, 1);
    if (!node) {
        DisposeBlock(text);
        return -1;
    }
    mac::SetPtrSize(text, length);
    node->ReleaseData();
    node->data = text;
    return 0;
}

// ===========================================================================
// Arrays as data
// ===========================================================================

namespace {

template <typename T>
OSErr SaveBytes(PlistTag* tag, const char* name, Array<T>& array)
{
    Ptr block = NewBlock(SInt32(array.Size()), "PlistTag::SaveArray()"_p);
    if (!block) return -1;
    for (UInt32 i = 0; i < array.Size(); ++i) block[i] = char(array[i]);
    OSErr result = tag->SetData(name, block, -1);
    DisposeBlock(block);
    return result;
}

template <typename T>
OSErr SaveWords(PlistTag* tag, const char* name, Array<T>& array)
{
    Ptr block = NewBlock(SInt32(array.Size() * 2), "PlistTag::SaveArray()"_p);
    if (!block) return -1;
    for (UInt32 i = 0; i < array.Size(); ++i) mac::WriteBE16(block + 2 * i, UInt16(array[i]));
    OSErr result = tag->SetData(name, block, -1);
    DisposeBlock(block);
    return result;
}

template <typename T>
OSErr LoadElements(PlistTag* tag, const char* name, Array<T>* array)
{
    if (!array) return -1;
    void* block = nullptr;
    SInt32 size = 0;
    if (tag->GetData(name, &block, &size) != 0) {
        array->ManualInit(0);
        return -1;
    }
    const UInt8* bytes = static_cast<const UInt8*>(block);
    UInt32 count = sizeof(T) == 1 ? UInt32(size) : UInt32(size) / 2;
    array->ManualInit(count);
    array->SetName("(*array)"_p, -1);
    for (UInt32 i = 0; i < count; ++i) (*array)[i] = sizeof(T) == 1 ? T(bytes[i]) : T(mac::ReadBE16(bytes + 2 * i));
    DisposeBlock(static_cast<Ptr>(block));
    return 0;
}

}  // namespace

OSErr PlistTag::SaveArray(const char* n, Array<char>& array) { return SaveBytes(this, n, array); }
OSErr PlistTag::SaveArray(const char* n, Array<unsigned char>& array) { return SaveBytes(this, n, array); }
OSErr PlistTag::SaveArray(const char* n, Array<SInt16>& array) { return SaveWords(this, n, array); }
OSErr PlistTag::SaveArray(const char* n, Array<UInt16>& array) { return SaveWords(this, n, array); }
OSErr PlistTag::LoadArray(const char* n, Array<char>* array) { return LoadElements(this, n, array); }
OSErr PlistTag::LoadArray(const char* n, Array<unsigned char>* array) { return LoadElements(this, n, array); }
OSErr PlistTag::LoadArray(const char* n, Array<SInt16>* array) { return LoadElements(this, n, array); }
OSErr PlistTag::LoadArray(const char* n, Array<UInt16>* array) { return LoadElements(this, n, array); }

// ===========================================================================
// Removal
// ===========================================================================

void PlistTag::Delete()
{
    if (parent) {
        Array<PlistTag*>& list = parent->child;
        UInt32 i = 0;
        while (i < list.Size() && list[i] != this) ++i;
        if (i == list.Size()) {
            ErrorDialog("Parent tag's child list does not contain \"this\"!"_p, "PlistTag::Delete()"_p, 0, 1);
            return;
        }
        list.RemoveEntries(i, 1);
        parent = nullptr;
    }
    DeleteChildren();
    delete this;
}

void PlistTag::DeleteChildren()
{
    // The whole list is let go at once rather than child by child, which
    // would copy the shrinking list once for every child.
    UInt32 n = child.Size();
    for (UInt32 i = 0; i < n; ++i) {
        PlistTag* c = child[i];
        c->parent = nullptr;
        delete c;
    }
    child.Dispose();
}

OSErr PlistTag::DeleteTag(const char* n)
{
    Str31 key;
    CopyCapped(n, key, kMaxKind);
    for (UInt32 i = 0; i < child.Size(); ++i)
        if (EqualStr(child[i]->name, key, 1, 1)) {
            child[i]->Delete();
            return 0;
        }
    return -1;
}

void PlistTag::Cleanup()
{
    for (UInt32 i = child.Size(); i-- > 0;) {
        PlistTag* c = child[i];
        c->Cleanup();
        if (IsContainer(c->kind) && c->child.Size() == 0) c->Delete();
    }
}

void PlistTag::CopyTo(PlistTag* dest)
{
    if (!dest || Contains(dest) || dest->Contains(this)) return;
    CopyString(kind, dest->kind);
    CopyString(name, dest->name);
    CopyString(value, dest->value);
    dest->ReleaseData();
    if (data) {
        SInt32 size = mac::GetPtrSize(data);
        dest->data = NewBlock(size, "PlistTag::CopyTo()"_p);
        if (dest->data && size) std::memcpy(dest->data, data, std::size_t(size));
    }
    dest->DeleteChildren();
    dest->child.ManualInit(child.Size());
    dest->child.SetName("destTag->child"_p, -1);
    for (UInt32 i = 0; i < child.Size(); ++i) {
        PlistTag* copy = new PlistTag;
        copy->parent = dest;
        dest->child[i] = copy;
        child[i]->CopyTo(copy);
    }
}

// ===========================================================================
// Text form: writer
// ===========================================================================

void PlistTag::SaveBuffer(TextBuffer* buffer)
{
    if (!buffer) return;
    buffer->Init(TextBuffer::kGrowStep);
    tabsStr[0] = 0;
    tabsOver = 0;
    firstTag = 1;
    SInt16 counter = 0;
    WriteTag(buffer, &counter);
    firstTag = 0;
    SInt32 size = buffer->DataSize();
    if (size > 0 && buffer->Start()[size - 1] == '\r') {
        buffer->SetPos(size - 1);
        buffer->DeleteChars(1);
    }
    buffer->EndPos();
}

void PlistTag::WriteTag(TextBuffer* buffer, SInt16* counter)
{
    if (!buffer) return;
    if (Is(kind, "array") && name[0] == 0) {
        ErrorDialog("PlistTag::WriteTag() failed because an array was unnamed."_p, "PlistTag::WriteTag()"_p, 0, 1);
        return;
    }
    // An unset boolean has no value to write, and "<false>" would be read as
    // damage: it is left out, and its key then reads as missing, as it was.
    if (Is(kind, "boolean") && !Is(value, "true/") && !Is(value, "false/")) return;
    bool named = name[0] != 0;
    if (named && !firstTag) {
        PushTab();
        buffer->WriteText(tabsStr);
        buffer->WriteText("<key>"_p);
        buffer->WriteText(name);
        buffer->WriteText("</key>"_p);
        buffer->WriteChar('\r');
    }
    firstTag = 0;
    bool inArray = parent && Is(parent->kind, "array");
    if (inArray) PushTab();
    buffer->WriteText(tabsStr);

    if (Is(kind, "boolean")) {
        buffer->WriteChar('<');
        buffer->WriteText(value);
        buffer->WriteChar('>');
        buffer->WriteChar('\r');
    } else if (kind[0]) {
        buffer->WriteChar('<');
        buffer->WriteText(kind);
        buffer->WriteChar('>');
        if (!IsContainer(kind)) {
            if (Is(kind, "data")) {
                if (data) buffer->WriteData(data, mac::GetPtrSize(data));
            } else {
                buffer->WriteText(value);
            }
            buffer->WriteText("</"_p);
            buffer->WriteText(kind);
            buffer->WriteChar('>');
        }
        buffer->WriteChar('\r');
    }

    for (UInt32 i = 0; i < child.Size(); ++i) child[i]->WriteTag(buffer, counter);

    if (IsContainer(kind)) {
        buffer->WriteText(tabsStr);
        buffer->WriteText("</"_p);
        buffer->WriteText(kind);
        buffer->WriteChar('>');
        buffer->WriteChar('\r');
    }
    if (inArray) PopTab();
    if (named) PopTab();
}

// ===========================================================================
// Text form: reader
// ===========================================================================

OSErr PlistTag::LoadBuffer(TextBuffer* buffer, std::span<const char* const> oldUnsetKeys)
{
    DeleteChildren();
    if (!buffer) return -1;
    buffer->SetPos(0);
    PrepareSkipChars(buffer);
    if (buffer->FindText("<dict>"_p, 1, 1, 1) < 0) return -1;
    CopyCapped("dict", kind, kMaxKind);
    return ReadLevel(buffer, 0, oldUnsetKeys);
}

OSErr PlistTag::ReadTag(TextBuffer* buffer)
{
    if (!buffer) return -1;
    PrepareSkipChars(buffer);
    return ReadLevel(buffer, 0);
}

// Reads the children of this node, which sits `depth` levels below the root,
// up to its closing tag; 0, or -1 with no children left when the text is
// malformed (see the text form above). Well-formed elements the tree cannot
// hold are passed over with their contents: an element with a key inside an
// array, an array without a name, anything nested more than kMaxDepth levels
// deep, and children past kMaxChildren. One loop over an explicit stack, so
// that no depth of nesting in a text can exhaust the program's stack.
OSErr PlistTag::ReadLevel(TextBuffer* buffer, int depth, std::span<const char* const> oldUnsetKeys)
{
    struct Frame {
        PlistTag* node;
        std::unique_ptr<ReadIndex> index;  // the children go back into `child` when it ends
        int depth;
        Str255 key;  // the last key read at this level; not cleared by use under a dictionary
    };
    std::vector<Frame> frames;
    frames.push_back(Frame{this, std::make_unique<ReadIndex>(this), depth, {0}});
    std::vector<bool> passed;  // containers being passed over inside the top frame: true for "dict"
    Cursor c{buffer->Read(), buffer->DataEnd()};
    auto refuse = [&] {
        frames.clear();
        DeleteChildren();
        buffer->SetRead(const_cast<unsigned char*>(c.p));
        return OSErr(-1);
    };

    for (;;) {
        bool closing = false;
        std::string_view text;
        if (!NextTag(c) || !ReadTagWord(c, &closing, &text)) return refuse();
        const Word word = WordOf(text);
        if (closing) {
            if (!passed.empty()) {
                if (word != (passed.back() ? Word::kDict : Word::kArray)) return refuse();
                passed.pop_back();
                continue;
            }
            if (!Is(frames.back().node->kind, TextOf(word)) || word == Word::kUnknown) return refuse();
            frames.pop_back();
            if (frames.empty()) {
                buffer->SetRead(const_cast<unsigned char*>(c.p));
                return 0;
            }
            continue;
        }

        // "<true>" or "<false>" left unclosed is damage, but for an unset
        // boolean as older builds wrote it, under a key the caller names.
        const bool oldUnset = word == Word::kFalse && passed.empty() && IsOldUnsetKey(frames.back().key, oldUnsetKeys);
        if ((word == Word::kTrue || word == Word::kFalse) && !oldUnset) return refuse();
        Str255 value;
        std::string_view dataText;
        if (!ReadContent(c, word, value, &dataText)) return refuse();
        const bool container = word == Word::kDict || word == Word::kArray;
        if (!passed.empty()) {
            if (container) passed.push_back(word == Word::kDict);
            continue;
        }
        Frame& top = frames.back();
        if (word == Word::kKey) {
            CopyString(value, top.key);
            continue;
        }

        const bool isBoolean = word == Word::kTrueSlash || word == Word::kFalseSlash || word == Word::kBoolean || oldUnset;
        Str31 newKind;
        CopyCapped(isBoolean ? "boolean" : TextOf(word), newKind, kMaxKind);
        const bool inArray = Is(top.node->kind, "array");
        bool refused = top.depth >= kMaxDepth || (inArray && top.key[0]) ||
                       (word == Word::kArray && (inArray || !top.key[0]));
        if (!refused && top.index->list.size() >= kMaxChildren) refused = inArray || !top.index->Find(newKind, top.key);

        PlistTag* made = nullptr;
        if (!refused) {
            const unsigned char* newValue = word == Word::kTrueSlash    ? "true/"_p
                                            : word == Word::kFalseSlash ? "false/"_p
                                            : oldUnset                  ? "false"_p  // unset, as a lookup makes it
                                                                        : value;     // "boolean": as read
            made = top.node->AddTag(newKind, top.key, newValue, top.index.get());
        }
        if (!made) {
            if (inArray) top.key[0] = 0;  // the key belonged to the refused element only
            if (container) passed.push_back(word == Word::kDict);
            continue;
        }
        if (word == Word::kData) {
            made->ReleaseData();
            if (!dataText.empty()) {
                made->data = NewBlock(SInt32(dataText.size()), "PlistTag::ReadTag()"_p);
                if (made->data) std::memcpy(made->data, dataText.data(), dataText.size());
            }
        }
        if (container) {
            const int childDepth = top.depth + 1;
            frames.push_back(Frame{made, std::make_unique<ReadIndex>(made), childDepth, {0}});
        }
    }
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

namespace {

// The desktop folder record: the one found at start-up, else found now.
FileClass DesktopFolder()
{
    FileClass desk = desktopFOLD;
    if (!desk.folder) FindDesktopFolder(&desk);
    return desk;
}

// Two specs of one item (compared by the paths they resolve to, so that
// different spellings of the volume or name case do not matter).
bool SameItem(const FSSpec& a, const FSSpec& b)
{
    FSRef refA, refB;
    if (mac::FSpMakeFSRef(&a, &refA) != mac::noErr || mac::FSpMakeFSRef(&b, &refB) != mac::noErr) return false;
    return std::strcmp(refA.path, refB.path) == 0;
}

// Whether a record naming the same item is open in the program.
bool OpenInProgram(const FileClass& file)
{
    for (bool more = fileLIST.StartLoop(); more; more = fileLIST.NextLoop()) {
        FileClass* listed = fileLIST.CurItem();
        if (listed && listed->open && SameItem(listed->spec, file.spec)) {
            fileLIST.EndLoop();
            return true;
        }
    }
    return false;
}

}  // namespace

OSErr PlistTag::SaveFile(FileClass* file)
{
    TextBuffer buffer;
    SaveBuffer(&buffer);
    return buffer.SaveFile(file);
}

OSErr PlistTag::LoadFile(FileClass* file)
{
    TextBuffer buffer;
    if (OSErr err = buffer.LoadFile(file)) return err;
    return LoadBuffer(&buffer);
}

OSErr PlistTag::ExportFile(const unsigned char* name)
{
    if (!name) return 0;
    Str255 fileName;
    CopyString(name, fileName);
    AddString(".plist"_p, fileName);

    FileClass desk = DesktopFolder();
    FileClass file;
    unsigned char created = 0;
    OSErr err = FindNewFile(&file, fileName, &desk, kAnyType, mac::FourCC("TEXT"), 0, &created);
    if (err) {
        ErrorDialog("Unable to create an output file."_p, err, 0, 0);
        return err;
    }
    if (!created) {
        // The old file is replaced whole when the new text is saved, so a
        // failed save leaves it as it was. One the program holds open is busy.
        if (OpenInProgram(file)) {
            ErrorDialog("The output file is open."_p, mac::fBsyErr, 0, 1);
            return mac::fBsyErr;
        }
        FInfo info{};
        err = mac::FSpGetFInfo(&file.spec, &info);
        if (!err) {
            info.fdType = mac::FourCC("TEXT");
            info.fdCreator = kAnyType;
            err = mac::FSpSetFInfo(&file.spec, &info);
        }
        if (err) {
            ErrorDialog("Unable to create an output file."_p, err, 0, 0);
            return err;
        }
    }
    if ((err = OpenFile(&file, 1, 1, 1)) != 0) {
        ErrorDialog("Unable to create an output file."_p, err, 0, 0);
        return err;
    }
    err = SaveFile(&file);
    OSErr closeErr = CloseFile(&file);
    return err ? err : closeErr;
}

OSErr PlistTag::ImportFile()
{
    FileClass desk = DesktopFolder();
    FileClass file;
    OSErr err = FindFile(&file, "version.plist"_p, &desk, kAnyType, kAnyType, 1);
    if (err) {
        AlertDialog("Couldn't find the specified plist file."_p, ""_p, "OK"_p);
        return err;
    }
    if ((err = OpenFile(&file, 1, 0, 0)) != 0) {
        AlertDialog("Couldn't open the specified plist file."_p, ""_p, "OK"_p);
        return err;
    }
    err = LoadFile(&file);
    CloseFile(&file);
    return err;
}
