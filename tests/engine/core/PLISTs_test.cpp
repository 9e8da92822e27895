#include "engine/core/PLISTs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/app/Dialogs.h"
#include "engine/core/TextBuffer.h"
#include "engine/core/TextUtils.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

std::string DataString(const TextBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.Start()), std::size_t(b.DataSize()));
}

std::string DataText(const PlistTag* t)
{
    return t->data ? std::string(t->data, std::size_t(mac::GetPtrSize(t->data))) : std::string();
}

std::string Save(PlistTag& root)
{
    TextBuffer b;
    root.SaveBuffer(&b);
    return DataString(b);
}

OSErr Load(PlistTag& root, const std::string& text)
{
    TextBuffer b;
    b.WriteData(text.data(), SInt32(text.size()));
    return root.LoadBuffer(&b);
}

// The same kinds, names, values, data texts and children, in the same order.
::testing::AssertionResult SameTree(const PlistTag* a, const PlistTag* b, const std::string& path = "root")
{
    if (Text(a->kind) != Text(b->kind) || Text(a->name) != Text(b->name) || Text(a->value) != Text(b->value) ||
        DataText(a) != DataText(b))
        return ::testing::AssertionFailure()
               << path << ": " << Text(a->kind) << " '" << Text(a->name) << "' = '" << Text(a->value) << "' vs "
               << Text(b->kind) << " '" << Text(b->name) << "' = '" << Text(b->value) << "'";
    if (a->NumChildren() != b->NumChildren())
        return ::testing::AssertionFailure() << path << ": " << a->NumChildren() << " vs " << b->NumChildren()
                                             << " children";
    for (UInt16 i = 0; i < a->NumChildren(); ++i) {
        auto r = SameTree(a->GetChild(i), b->GetChild(i), path + "/" + Text(a->GetChild(i)->name));
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

class Plist : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        live = mac::LiveBlockCount();
    }
    void TearDown() override
    {
        mac::ReporterSetEcho(true);
        ParamText_(nullptr, nullptr, nullptr, nullptr);
    }
    long live = 0;
};

// ===========================================================================
// The tree
// ===========================================================================

TEST_F(Plist, ANewNodeIsAnEmptyDictionary)
{
    PlistTag t;
    EXPECT_EQ(Text(t.kind), "dict");
    EXPECT_EQ(t.name[0], 0);
    EXPECT_EQ(t.value[0], 0);
    EXPECT_EQ(t.data, nullptr);
    EXPECT_EQ(t.parent, nullptr);
    EXPECT_EQ(t.NumChildren(), 0);
    EXPECT_EQ(t.GetChild(0), nullptr);
}

TEST_F(Plist, NewMembersReuseUnderADictionaryAndAppendUnderAnArray)
{
    PlistTag root;
    PlistTag* first = root.NewShort("Level", 2);
    PlistTag* second = root.NewShort("Level", 3);
    EXPECT_EQ(first, second);
    ASSERT_EQ(root.NumChildren(), 1);
    EXPECT_EQ(Text(root.GetChild(0)->value), "3");
    EXPECT_EQ(root.GetChild(0)->parent, &root);

    PlistTag* list = root.NewTag("array", "List", "");
    list->NewShort("", 4);
    list->NewShort("", 4);
    PlistTag* element = list->NewDictionary("");
    EXPECT_EQ(list->NumChildren(), 3);
    EXPECT_EQ(Text(element->kind), "dict");
    EXPECT_EQ(element->parent, list);

    struct Case {
        PlistTag* made;
        const char* value;
    } cases[] = {
        {root.NewNumber("n", 65535), "65535"},
        {root.NewChar("c", char(-1)), "-1"},
        {root.NewShort("s", -32768), "-32768"},
        {root.NewLong("l", SInt32(0x80000000)), "-2147483648"},
        {root.NewBoolean("on", 7), "true/"},
        {root.NewBoolean("off", 0), "false/"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.made, nullptr);
        EXPECT_EQ(Text(c.made->value), c.value);
    }
}

TEST_F(Plist, LookupsSeeOnlyKindAndExactName)
{
    PlistTag root;
    root.SetString("Name", "Ada"_p);
    root.SetNumber("Name", 12);
    EXPECT_EQ(root.NumChildren(), 2);
    EXPECT_EQ(Text(root.FindString("Name", 0)->value), "Ada");
    EXPECT_EQ(Text(root.FindNumber("Name", 0)->value), "12");
    EXPECT_EQ(root.FindString("name", 0), nullptr);  // case counts
    EXPECT_EQ(root.FindString("Nâme", 0), nullptr);
    EXPECT_EQ(root.FindDictionary("Name", 0), nullptr);
    EXPECT_EQ(root.NumChildren(), 2);

    PlistTag* sub = root.FindDictionary("Sub", 1);
    sub->SetNumber("deep", 1);
    EXPECT_EQ(root.FindNumber("deep", 0), nullptr);  // only direct children
    EXPECT_EQ(root.FindDictionary("Sub", 1), sub);
}

TEST_F(Plist, GettersConvertAndLeaveOutputsAloneWhenMissing)
{
    PlistTag root;
    root.SetNumber("big", 0x12345678);
    root.SetShort("neg", -2);
    root.NewTag("real", "pi", "3.25");
    root.SetString("s", "text"_p);

    SInt32 n = 0;
    SInt16 s = 0;
    char c = 0;
    double d = 0;
    Str255 str;
    EXPECT_NE(root.GetNumber("big", &n, 0), nullptr);
    EXPECT_EQ(n, 0x12345678);
    EXPECT_NE(root.GetLong("neg", &n, 0), nullptr);
    EXPECT_EQ(n, -2);
    root.GetShort("big", &s, 0);
    EXPECT_EQ(s, 0x5678);
    root.GetChar("big", &c, 0);
    EXPECT_EQ(c, 0x78);
    root.GetRealNumber("pi", &d, 0);
    EXPECT_EQ(d, 3.25);
    root.GetString("s", str, 0);
    EXPECT_EQ(Text(str), "text");

    n = 99;
    s = 99;
    c = 9;
    d = 9.5;
    CopyString("keep"_p, str);
    EXPECT_EQ(root.GetNumber("none", &n, 0), nullptr);
    EXPECT_EQ(root.GetShort("none", &s, 0), nullptr);
    EXPECT_EQ(root.GetChar("none", &c, 0), nullptr);
    EXPECT_EQ(root.GetRealNumber("none", &d, 0), nullptr);
    EXPECT_EQ(root.GetString("none", str, 0), nullptr);
    EXPECT_EQ(n, 99);
    EXPECT_EQ(s, 99);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(d, 9.5);
    EXPECT_EQ(Text(str), "keep");
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(Plist, GettersWithCreateMakeDefaults)
{
    PlistTag root;
    SInt32 n = 77;
    PlistTag* made = root.GetNumber("Count", &n, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Text(made->kind), "integer");
    EXPECT_EQ(Text(made->value), "0");
    EXPECT_EQ(n, 0);

    // A boolean made by a lookup holds "false" without the slash: neither
    // true nor false, so the caller's default stays.
    unsigned char flag = 1;
    made = root.GetBoolean("Music", &flag, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Text(made->value), "false");
    EXPECT_EQ(flag, 1);

    double d = 5;
    root.GetRealNumber("Gain", &d, 1);
    EXPECT_EQ(d, 0.0);
    Str255 s = {3, 'o', 'l', 'd'};
    root.GetString("Title", s, 1);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(root.NumChildren(), 4);
}

TEST_F(Plist, SetBooleanStoresTheSlashedValue)
{
    PlistTag root;
    EXPECT_EQ(root.SetBoolean("Sound On", 1), 0);
    ASSERT_EQ(root.NumChildren(), 1);
    EXPECT_EQ(Text(root.GetChild(0)->kind), "boolean");
    EXPECT_EQ(Text(root.GetChild(0)->value), "true/");
    unsigned char b = 0;
    root.GetBoolean("Sound On", &b, 0);
    EXPECT_EQ(b, 1);
    root.SetBoolean("Sound On", 0);
    root.GetBoolean("Sound On", &b, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(root.NumChildren(), 1);
}

TEST_F(Plist, AngleBracketsAreRefusedWithoutEndingTheProgram)
{
    PlistTag root;
    EXPECT_EQ(root.NewTag("string", "a<b", "x"), nullptr);
    EXPECT_EQ(root.NewTag("str>ng", "ab", "x"), nullptr);
    EXPECT_EQ(root.NewTag("string", "ab", "<x>"), nullptr);
    EXPECT_EQ(root.NewDictionary("Hero <1>"), nullptr);
    EXPECT_EQ(root.FindTag("string", "<", 1), nullptr);
    EXPECT_EQ(root.SetString("Hero", "Sir <Bold>"_p), -1);
    EXPECT_EQ(root.SetString("He>ro", "ok"_p), -1);
    EXPECT_EQ(root.SetNumber("<", 1), -1);
    EXPECT_EQ(root.SetBoolean(">", 1), -1);
    EXPECT_EQ(root.SetData("<", "ab", 2), -1);
    EXPECT_EQ(root.NumChildren(), 0);
    EXPECT_EQ(mac::ReporterCount(), 0);

    // With create, GetTag tells the user that nothing could be made.
    SInt32 n = 5;
    EXPECT_EQ(root.GetNumber("a<b", &n, 1), nullptr);
    EXPECT_EQ(n, 5);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(mac::ReporterRecent(0)->kind, mac::ReportKind::kAlert);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Error:  FindTag() couldn't make a new tag.");
    EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), "a<b");
    EXPECT_EQ(root.NumChildren(), 0);
}

TEST_F(Plist, LongNamesAndValuesAreCut)
{
    PlistTag root;
    std::string longName(40, 'n');
    PlistTag* t = root.NewTag("string", longName.c_str(), std::string(300, 'v').c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name[0], 31);
    EXPECT_EQ(t->value[0], 255);
    EXPECT_EQ(root.FindString(longName.c_str(), 0), t);  // looked up by the same cut
}

TEST_F(Plist, MisuseIsFatal)
{
    mac::ReporterSetEcho(true);  // the death tests read the report from stderr
    EXPECT_EXIT(
        {
            PlistTag root;
            root.NewTag("array", "A", "")->NewShort("named", 1);
        },
        ::testing::ExitedWithCode(1),
        "Error:  PlistTag::NewTag\\(\\) failed because array children can't have names\\.");
    EXPECT_EXIT(
        {
            PlistTag root;
            root.NewTag("string", "S", "x")->NewShort("n", 1);
        },
        ::testing::ExitedWithCode(1), "Error:  Can't create a plist child from a \"string\" tag\\.");
    EXPECT_EXIT(
        {
            PlistTag root;
            PlistTag* orphan = root.NewDictionary("D");
            root.child.RemoveEntries(0, 1);
            orphan->Delete();
        },
        ::testing::ExitedWithCode(1), "Error:  Parent tag's child list does not contain \"this\"!");
    EXPECT_EXIT(
        {
            PlistTag root;
            PlistTag* list = root.NewTag("array", "A", "");
            list->NewTag("array", "", "");
            TextBuffer b;
            root.SaveBuffer(&b);
        },
        ::testing::ExitedWithCode(1), "Error:  PlistTag::WriteTag\\(\\) failed because an array was unnamed\\.");
}

// ===========================================================================
// Data
// ===========================================================================

TEST_F(Plist, DataRoundTripsAsBase64)
{
    {
        PlistTag root;
        const unsigned char bytes[] = {0, 1, 2, 0xFE, 0xFF};
        EXPECT_EQ(root.SetData("Blob", bytes, 5), 0);
        PlistTag* node = root.FindData("Blob", 0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(DataText(node), "AAEC/v8=");  // exactly the text, no terminator
        EXPECT_EQ(node->value[0], 0);

        void* block = nullptr;
        SInt32 size = 0;
        EXPECT_EQ(root.GetData("Blob", &block, &size), 0);
        ASSERT_EQ(size, 5);
        EXPECT_EQ(mac::GetPtrSize(static_cast<Ptr>(block)), 5);
        EXPECT_EQ(std::memcmp(block, bytes, 5), 0);
        mac::DisposePtr(static_cast<Ptr>(block));

        // A size of -1 takes the whole pointer block; setting again replaces the data.
        Ptr whole = mac::NewPtrClear(4);
        std::memcpy(whole, "Man!", 4);
        EXPECT_EQ(root.SetData("Blob", whole, -1), 0);
        mac::DisposePtr(whole);
        EXPECT_EQ(DataText(root.FindData("Blob", 0)), "TWFuIQ==");
        EXPECT_EQ(root.NumChildren(), 1);

        block = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(root.GetData("None", &block, &size), -1);
        EXPECT_EQ(block, reinterpret_cast<void*>(0x1));
    }
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

TEST_F(Plist, SaveArrayStoresShortsBigEndian)
{
    PlistTag root;
    Array<SInt16> shorts(2);
    shorts[0] = 1;
    shorts[1] = -2;
    EXPECT_EQ(root.SaveArray("Grid", shorts), 0);
    EXPECT_EQ(DataText(root.FindData("Grid", 0)), "AAH//g==");  // 00 01 FF FE

    Array<SInt16> back;
    EXPECT_EQ(root.LoadArray("Grid", &back), 0);
    ASSERT_EQ(back.Size(), 2u);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], -2);
    EXPECT_EQ(Text(back.Name()), "(*array)");

    Array<UInt16> words(1);
    words[0] = 0xBEEF;
    root.SaveArray("Words", words);
    EXPECT_EQ(DataText(root.FindData("Words", 0)), "vu8=");
    Array<UInt16> wordsBack;
    root.LoadArray("Words", &wordsBack);
    ASSERT_EQ(wordsBack.Size(), 1u);
    EXPECT_EQ(wordsBack[0], 0xBEEF);

    Array<char> chars(3);
    chars[0] = 'a';
    chars[1] = char(-1);
    chars[2] = 0;
    root.SaveArray("Chars", chars);
    Array<unsigned char> bytes;
    root.LoadArray("Chars", &bytes);
    ASSERT_EQ(bytes.Size(), 3u);
    EXPECT_EQ(bytes[1], 0xFF);
    Array<char> charsBack;
    root.LoadArray("Chars", &charsBack);
    EXPECT_EQ(charsBack[1], char(-1));

    // Odd bytes read as shorts: the last one is dropped.
    Array<SInt16> half;
    root.LoadArray("Chars", &half);
    EXPECT_EQ(half.Size(), 1u);

    // A missing child leaves the array empty.
    Array<SInt16> missing(5);
    EXPECT_EQ(root.LoadArray("Nope", &missing), -1);
    EXPECT_EQ(missing.Size(), 0u);

    Array<SInt16> empty;
    root.SaveArray("Empty", empty);
    Array<SInt16> emptyBack(3);
    EXPECT_EQ(root.LoadArray("Empty", &emptyBack), 0);
    EXPECT_EQ(emptyBack.Size(), 0u);
}

// ===========================================================================
// Removal and copies
// ===========================================================================

TEST_F(Plist, DeleteAndDeleteTag)
{
    {
        PlistTag root;
        root.SetString("a", "1"_p);
        PlistTag* b = root.FindDictionary("b", 1);
        b->SetData("blob", "xyz", 3);
        b->FindDictionary("inner", 1)->SetNumber("n", 1);
        root.SetNumber("c", 3);

        EXPECT_EQ(root.DeleteTag("b"), 0);
        ASSERT_EQ(root.NumChildren(), 2);
        EXPECT_EQ(Text(root.GetChild(0)->name), "a");
        EXPECT_EQ(Text(root.GetChild(1)->name), "c");
        EXPECT_EQ(root.DeleteTag("b"), -1);
        root.GetChild(0)->Delete();
        ASSERT_EQ(root.NumChildren(), 1);
        EXPECT_EQ(Text(root.GetChild(0)->name), "c");
        root.SetNumber("d", 4);
        root.DeleteChildren();
        EXPECT_EQ(root.NumChildren(), 0);

        // A root going out of scope releases what is still attached.
        root.FindDictionary("x", 1)->SetData("blob", "abc", 3);
    }
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

TEST_F(Plist, CleanupRemovesEmptyContainersDepthFirst)
{
    PlistTag root;
    root.FindDictionary("Outer", 1)->FindDictionary("Inner", 1);
    root.NewTag("array", "Empty", "");
    PlistTag* keep = root.FindDictionary("Keep", 1);
    keep->SetNumber("n", 1);
    keep->FindDictionary("Gone", 1);
    root.SetString("s", ""_p);
    root.Cleanup();
    ASSERT_EQ(root.NumChildren(), 2);
    EXPECT_EQ(Text(root.GetChild(0)->name), "Keep");
    EXPECT_EQ(root.GetChild(0)->NumChildren(), 1);
    EXPECT_EQ(Text(root.GetChild(1)->name), "s");

    PlistTag bare;
    bare.Cleanup();  // never removes the node it is called on
    EXPECT_EQ(Text(bare.kind), "dict");
}

TEST_F(Plist, CopyToMakesAnIndependentCopy)
{
    {
        PlistTag source;
        source.SetNumber("n", 5);
        source.SetData("blob", "xyz", 3);
        PlistTag* list = source.NewTag("array", "list", "");
        list->NewDictionary("")->SetString("s", "t"_p);

        PlistTag copy;
        copy.SetString("old", "gone"_p);
        source.CopyTo(&copy);
        EXPECT_TRUE(SameTree(&source, &copy));
        EXPECT_EQ(copy.GetChild(2)->parent, &copy);
        EXPECT_EQ(copy.GetChild(2)->GetChild(0)->parent, copy.GetChild(2));
        EXPECT_EQ(Text(copy.child.Name()), "destTag->child");
        source.DeleteChildren();
        EXPECT_EQ(copy.NumChildren(), 3);

        // Into its own subtree, or over an ancestor: refused.
        PlistTag* inner = copy.FindDictionary("inner", 1);
        copy.CopyTo(inner);
        EXPECT_EQ(inner->NumChildren(), 0);
        inner->CopyTo(&copy);
        EXPECT_EQ(copy.NumChildren(), 4);
    }
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

// ===========================================================================
// The text form
// ===========================================================================

TEST_F(Plist, ARootAloneIsTwoLines)
{
    PlistTag root;
    EXPECT_EQ(Save(root), "<dict>\r</dict>");
    TextBuffer b;
    root.SaveBuffer(&b);
    EXPECT_EQ(b.GetPos(), b.DataSize());
}

TEST_F(Plist, WritesThePreferencesExampleExactly)
{
    PlistTag root;
    root.SetNumber("Monitor Mode", 1);
    root.SetBoolean("Full Screen", 1);
    PlistTag* audio = root.FindDictionary("Audio Prefs", 1);
    audio->SetBoolean("Sound On", 1);
    audio->SetNumber("Sound Volume", 256);
    EXPECT_EQ(Save(root),
              "<dict>\r"
              "\t<key>Monitor Mode</key>\r"
              "\t<integer>1</integer>\r"
              "\t<key>Full Screen</key>\r"
              "\t<true/>\r"
              "\t<key>Audio Prefs</key>\r"
              "\t<dict>\r"
              "\t\t<key>Sound On</key>\r"
              "\t\t<true/>\r"
              "\t\t<key>Sound Volume</key>\r"
              "\t\t<integer>256</integer>\r"
              "\t</dict>\r"
              "</dict>");
}

TEST_F(Plist, WritesArraysAndOtherKinds)
{
    PlistTag root;
    root.name[0] = 4;  // the root's own name is never written
    std::memcpy(root.name + 1, "Root", 4);
    PlistTag* list = root.NewTag("array", "Scores", "");
    list->NewLong("", 7);
    list->NewLong("", 5);
    list->NewDictionary("")->SetString("who", "Ada; Lovelace"_p);
    root.SetData("Blob", "Man", 3);
    root.NewTag("real", "Pi", "3.5");
    root.FindBoolean("Unset", 1);  // no value: not written at all
    root.NewTag("", "Odd", "");    // an empty kind writes only its indentation
    EXPECT_EQ(Save(root),
              "<dict>\r"
              "\t<key>Scores</key>\r"
              "\t<array>\r"
              "\t\t<integer>7</integer>\r"
              "\t\t<integer>5</integer>\r"
              "\t\t<dict>\r"
              "\t\t\t<key>who</key>\r"
              "\t\t\t<string>Ada; Lovelace</string>\r"
              "\t\t</dict>\r"
              "\t</array>\r"
              "\t<key>Blob</key>\r"
              "\t<data>TWFu</data>\r"
              "\t<key>Pi</key>\r"
              "\t<real>3.5</real>\r"
              "\t<key>Odd</key>\r"
              "\t</dict>");
}

// A tree of every kind, nested, with awkward but legal texts.
void BuildSample(PlistTag& root)
{
    root.SetString("Hero", "Sir Tab\tand; semi, colon"_p);
    root.SetString("Empty", ""_p);
    root.SetNumber("Gold", -1234567);
    root.NewTag("real", "Speed", "0.125");
    root.SetBoolean("Alive", 1);
    root.SetBoolean("Cursed", 0);
    root.SetData("Seed", "\x00\x01\x02\xff", 4);
    PlistTag* rooms = root.FindDictionary("Rooms; Tab\tName", 1);
    rooms->SetString(" spaced key ", "  both ends  "_p);
    rooms->FindDictionary("Deeper", 1)->SetNumber("n", 65535);
    PlistTag* list = root.NewTag("array", "Inventory", "");
    list->NewShort("", 3);
    list->NewTag("string", "", "rope; 10 ft");
    list->NewBoolean("", 1);
    PlistTag* item = list->NewDictionary("");
    item->SetNumber("Count", 2);
    item->SetData("Blob", "ab", 2);
    item->NewTag("array", "Nested", "")->NewShort("", -1);
    root.SetNumber("Last", 0);
}

TEST_F(Plist, WriteAndReadBackGiveTheSameTree)
{
    {
        PlistTag root;
        BuildSample(root);
        std::string text = Save(root);
        PlistTag back;
        ASSERT_EQ(Load(back, text), 0);
        EXPECT_TRUE(SameTree(&root, &back));
        EXPECT_EQ(Save(back), text);

        // A root can be loaded again: its children are replaced.
        back.SetNumber("Extra", 1);
        ASSERT_EQ(Load(back, text), 0);
        EXPECT_TRUE(SameTree(&root, &back));
    }
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

TEST_F(Plist, LineFeedsAndAnXmlPrologReadTheSame)
{
    PlistTag root;
    BuildSample(root);
    std::string text = Save(root);

    std::string lf = text, crlf;
    for (char& c : lf)
        if (c == '\r') c = '\n';
    for (char c : text) crlf += c == '\r' ? std::string("\r\n") : std::string(1, c);
    std::string prolog =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n" +
        lf + "\n</plist>\n";
    for (const std::string& variant : {lf, crlf, prolog}) {
        PlistTag back;
        ASSERT_EQ(Load(back, variant), 0);
        EXPECT_TRUE(SameTree(&root, &back));
    }
}

TEST_F(Plist, TextWithoutADictionaryLoadsNothing)
{
    PlistTag root;
    root.SetNumber("old", 1);
    for (const char* text : {"", "<array></array>", "<dictionary>", "x<dict>", "<dict>x"}) {
        root.SetNumber("old", 1);
        EXPECT_EQ(Load(root, text), -1) << text;
        EXPECT_EQ(root.NumChildren(), 0) << text;
    }
    EXPECT_EQ(root.LoadBuffer(nullptr), -1);
}

TEST_F(Plist, LoadBufferChangesTheSkipCharacters)
{
    TextBuffer b;
    b.WriteText("<dict></dict>"_p);
    PlistTag root;
    root.LoadBuffer(&b);
    for (unsigned char c : {';', '\t', '<', '>'}) EXPECT_EQ(b.CheckSkipChar(c), 1) << c;
    for (int c : {32, 44, 202}) EXPECT_EQ(b.CheckSkipChar(UInt8(c)), 0) << c;
    root.LoadBuffer(&b);
    b.RemoveSkipChar('<');
    EXPECT_EQ(b.CheckSkipChar('<'), 0);  // added once only
}

TEST_F(Plist, ReaderQuirksOfTheFormat)
{
    PlistTag root;
    ASSERT_EQ(Load(root,
                   "<dict><key>N</key><integer>1</integer>\n"
                   "<key>N</key><integer>2</integer>\n"    // the same key and kind: one child, value 2
                   "<integer>3</integer>\n"                // no key line: the last key of this level
                   "<key>E</key><string>a &amp; b</string>"  // entities are kept as they are
                   "<key>Z</key><integer></integer>"          // an empty number reads as 0
                   "<key>Y</key><boolean>true</boolean>"      // a boolean's element form
                   "<key>M</key><boolean>maybe</boolean>"     // neither true nor false
                   "</dict></plist>trailing text"),        // what follows the root is passed over
              0);
    ASSERT_EQ(root.NumChildren(), 5);
    SInt32 zero = 7;
    ASSERT_NE(root.GetNumber("Z", &zero, 0), nullptr);
    EXPECT_EQ(zero, 0);
    UInt8 yes = 0, maybe = 9;
    ASSERT_NE(root.GetBoolean("Y", &yes, 0), nullptr);
    EXPECT_EQ(yes, 1);
    ASSERT_NE(root.GetBoolean("M", &maybe, 0), nullptr);
    EXPECT_EQ(maybe, 9) << "left as it was";
    EXPECT_EQ(Text(root.GetChild(0)->name), "N");
    EXPECT_EQ(Text(root.GetChild(0)->value), "3");
    EXPECT_EQ(Text(root.GetChild(1)->value), "a &amp; b");
}

// A boolean a lookup made holds no value and is left out of the text; read
// back, its key is missing, which a lookup reads the same: the caller's
// default stays. Beside it the set booleans are written and read whole.
TEST_F(Plist, AnUnsetBooleanIsNotWrittenAndReadsBackAsMissing)
{
    PlistTag root;
    root.FindBoolean("Flag", 1);
    root.SetBoolean("On", 1);
    PlistTag* inner = root.NewDictionary("Inner");
    inner->FindBoolean("Deep", 1);
    inner->SetBoolean("Off", 0);
    const std::string text = Save(root);
    EXPECT_EQ(text.find("Flag"), std::string::npos) << text;
    EXPECT_EQ(text.find("Deep"), std::string::npos) << text;
    EXPECT_EQ(text.find("<false>"), std::string::npos) << text;
    PlistTag back;
    ASSERT_EQ(Load(back, text), 0);
    EXPECT_EQ(back.FindBoolean("Flag", 0), nullptr);
    UInt8 flag = 7, on = 0, off = 1;
    back.GetBoolean("Flag", &flag, 1);
    back.GetBoolean("On", &on, 0);
    back.FindDictionary("Inner", 0)->GetBoolean("Off", &off, 0);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
}

// "<true>" and "<false>" left unclosed (with or without a closing tag after)
// are damage like any other. An older writer left a lookup's boolean as
// "<false>" (and "<false></false>" once read and written again): under a key
// the caller names it reads as that unset boolean, and nowhere else; "<true>"
// never came from a writer and is refused there too.
TEST_F(Plist, UnclosedBooleansAreRefusedButAnOldWritersUnsetOneWhereAllowed)
{
    const std::string good = "<key>A</key><integer>1</integer><key>B</key><true/>";
    const char* const damaged[] = {"<key>C</key><true>", "<key>C</key><false>", "<key>C</key><true></true>",
                                   "<key>C</key><false></false>"};
    static constexpr const char* kOld[] = {"100%"};
    for (const char* body : damaged) {
        SCOPED_TRACE(body);
        PlistTag root;
        EXPECT_EQ(Load(root, "<dict>" + good + body + good + "</dict>"), -1);
        EXPECT_EQ(root.NumChildren(), 0);
        // Under a key the caller does not name, allowed or not.
        TextBuffer b;
        const std::string text = "<dict>" + good + body + "</dict>";
        b.WriteData(text.data(), SInt32(text.size()));
        EXPECT_EQ(root.LoadBuffer(&b, kOld), -1);
    }
    for (const char* body : {"<key>100%</key><false>", "<key>100%</key>\r\t\t<false></false>"}) {
        SCOPED_TRACE(body);
        const std::string text = "<dict><key>D</key><dict>" + std::string(body) + "</dict>" + good + "</dict>";
        PlistTag root;
        EXPECT_EQ(Load(root, text), -1);
        TextBuffer b;
        b.WriteData(text.data(), SInt32(text.size()));
        ASSERT_EQ(root.LoadBuffer(&b, kOld), 0);
        PlistTag* d = root.FindDictionary("D", 0);
        ASSERT_NE(d, nullptr);
        PlistTag* unset = d->FindBoolean("100%", 0);
        ASSERT_NE(unset, nullptr);
        EXPECT_EQ(Text(unset->value), "false");  // neither true nor false
        UInt8 complete = 5;
        d->GetBoolean("100%", &complete, 1);
        EXPECT_EQ(complete, 5);
        EXPECT_EQ(root.NumChildren(), 3);
        // Written again, it is gone from the text.
        EXPECT_EQ(Save(root).find("100%"), std::string::npos);
    }
    PlistTag root;
    TextBuffer b;
    const std::string text = "<dict><key>100%</key><true></dict>";
    b.WriteData(text.data(), SInt32(text.size()));
    EXPECT_EQ(root.LoadBuffer(&b, kOld), -1);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// Any text the writer would not make, and that cannot be read without
// guessing, refuses the whole text: no children, -1. A damaged file is thus
// never read with its values shifted or cut.
TEST_F(Plist, MalformedTextsAreRefused)
{
    const std::string good = "<key>A</key><integer>1</integer><key>B</key><true/>";
    const std::pair<const char*, std::string> cases[] = {
        {"a misspelt kind", "<key>A</key><7nteger>1</7nteger>"},
        {"a kind in other case", "<key>A</key><Integer>1</Integer>"},
        {"a misspelt key tag", "<keY>Hour</key><integer>1</integer>"},
        {"a key closed by another tag", "<key>Hour</kez><integer>1</integer>"},
        {"an unknown element", "<key>A</key><date>2024</date>"},
        {"a self-closing container", "<key>A</key><dict/>"},
        {"a comment", "<!-- note --><key>A</key><integer>1</integer>"},
        {"an empty tag", "<key>A</key><></>"},
        {"a tag without its '>'", "<key>A</key><integer 1</integer>"},
        {"an overlong kind", "<key>A</key><qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq>1</qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq>"},
        {"an empty key", "<key></key><integer>1</integer>"},
        {"a key holding '>'", "<key>A>B</key><integer>1</integer>"},
        {"a key left open", "<key>A"},
        {"an element left open", "<key>A</key><string>no end"},
        {"a closing tag of another kind", "<key>A</key><integer>1</string>"},
        {"a stray closing tag", "<key>A</key><integer>1</integer></array>"},
        {"a container left open", "<key>D</key><dict><key>x</key><integer>1</integer>"},
        {"a container closed as the other kind", "<key>D</key><dict></array>"},
        {"stray text between elements", "<key>A</key>integer>1</integer>"},
        {"stray text after a value", "<key>A</key><integer>1</integer>x"},
        {"an integer with a letter", "<key>A</key><integer>1x</integer>"},
        {"an integer cut at a semicolon", "<key>A</key><integer>12;34</integer>"},
        {"an integer with blanks", "<key>A</key><integer> 1 </integer>"},
        {"an integer with a high byte", "<key>A</key><integer>1\x8d</integer>"},
        {"a real that is no number", "<key>A</key><real>1.2.3</real>"},
        {"data that is not base64", "<key>A</key><data>not base64!</data>"},
        {"a boolean tag misspelt", "<key>A</key><treu/>"},
        {"a value holding '>'", "<key>A</key><string>a>b</string>"},
        {"malformed inside a passed-over element", "<key>L</key><array><key>k</key><dict><intger>1</intger></dict></array>"},
        {"malformed in a nested dictionary", "<key>D</key><dict><key>d</key><dict><x></dict></dict>"},
    };
    for (const auto& [what, body] : cases) {
        SCOPED_TRACE(what);
        PlistTag root;
        root.SetNumber("old", 1);
        EXPECT_EQ(Load(root, "<dict>" + good + body + good + "</dict>"), -1) << body;
        EXPECT_EQ(root.NumChildren(), 0);
    }
    EXPECT_EQ(mac::ReporterCount(), 0);
    PlistTag root;
    ASSERT_EQ(Load(root, "<dict>" + good + "</dict>"), 0) << "the frame alone reads";
    EXPECT_EQ(root.NumChildren(), 2);
    EXPECT_EQ(Load(root, "<dict>" + good), -1) << "a root left open";
    EXPECT_EQ(root.NumChildren(), 0);
}

TEST_F(Plist, StringsAndKeysKeepSemicolonsAndTabs)
{
    PlistTag root;
    ASSERT_EQ(Load(root,
                   "<dict>\r\t<key>Hall; East\tWing</key>\r\t<string>Sir Rob; the\tBold</string>\r"
                   "\t<key>;lead</key>\r\t<string>\tlead</string>\r"
                   "\t<key>Lines</key>\r\t<string>one\rtwo</string>\r</dict>"),
              0);
    ASSERT_EQ(root.NumChildren(), 3);
    EXPECT_EQ(Text(root.GetChild(0)->name), "Hall; East\tWing");
    EXPECT_EQ(Text(root.GetChild(0)->value), "Sir Rob; the\tBold");
    EXPECT_EQ(Text(root.GetChild(1)->name), ";lead");
    EXPECT_EQ(Text(root.GetChild(1)->value), "\tlead");
    EXPECT_EQ(Text(root.GetChild(2)->value), "one\rtwo");  // a string may hold line ends
    PlistTag back;
    ASSERT_EQ(Load(back, Save(root)), 0);
    EXPECT_TRUE(SameTree(&root, &back));
}

TEST_F(Plist, LongWordsAreCut)
{
    std::string longKey(40, 'k'), longValue(300, 'v');
    PlistTag root;
    ASSERT_EQ(Load(root, "<dict><key>" + longKey + "</key><string>" + longValue + "</string><key>x</key><integer>1</integer></dict>"),
              0);
    ASSERT_EQ(root.NumChildren(), 2);
    EXPECT_EQ(Text(root.GetChild(0)->name), longKey.substr(0, 31));
    EXPECT_EQ(Text(root.GetChild(0)->value), longValue.substr(0, 254));
    EXPECT_EQ(Text(root.GetChild(1)->value), "1");
}

TEST_F(Plist, ElementsTheTreeCannotHoldArePassedOver)
{
    PlistTag root;
    ASSERT_EQ(Load(root,
                   "<dict>"
                   "<key>L</key><array>"
                   "<integer>1</integer>"
                   "<key>bad</key><dict><key>x</key><integer>9</integer><array></array></dict>"  // keyed: refused
                   "<integer>2</integer>"                    // the key does not outlive the refused element
                   "<array><integer>8</integer></array>"     // an array in an array is unnamed: refused
                   "</array>"
                   "<key>M</key><dict><array><integer>7</integer></array></dict>"  // an unnamed array: refused
                   "<key>after</key><true/>"
                   "</dict>"),
              0);
    ASSERT_EQ(root.NumChildren(), 3);
    PlistTag* list = root.GetChild(0);
    ASSERT_EQ(list->NumChildren(), 2);
    EXPECT_EQ(Text(list->GetChild(0)->value), "1");
    EXPECT_EQ(Text(list->GetChild(1)->value), "2");
    EXPECT_EQ(root.GetChild(1)->NumChildren(), 0);
    EXPECT_EQ(Text(root.GetChild(2)->name), "after");
    EXPECT_EQ(mac::ReporterCount(), 0);
    // What was read can always be written.
    PlistTag back;
    ASSERT_EQ(Load(back, Save(root)), 0);
    EXPECT_TRUE(SameTree(&root, &back));
}

TEST_F(Plist, NestingIsLimited)
{
    auto nested = [](int levels) {
        std::string text = "<dict>";
        for (int i = 0; i < levels; ++i) text += "<key>d</key><dict>";
        text += "<key>leaf</key><integer>1</integer>";
        for (int i = 0; i < levels; ++i) text += "</dict>";
        return text + "<key>after</key><integer>2</integer></dict>";
    };
    auto depth = [](PlistTag* t) {
        int d = 0;
        while (PlistTag* next = t->FindDictionary("d", 0)) t = next, d++;
        return std::pair<int, PlistTag*>(d, t);
    };
    {
        PlistTag root;
        ASSERT_EQ(Load(root, nested(254)), 0);  // the leaf sits at level 255
        auto [d, deepest] = depth(&root);
        EXPECT_EQ(d, 254);
        EXPECT_EQ(deepest->NumChildren(), 1);
        EXPECT_EQ(root.NumChildren(), 2);
        PlistTag back;
        ASSERT_EQ(Load(back, Save(root)), 0);
        EXPECT_TRUE(SameTree(&root, &back));
    }
    {
        PlistTag root;
        ASSERT_EQ(Load(root, nested(255)), 0);  // the leaf would sit at level 256
        auto [d, deepest] = depth(&root);
        EXPECT_EQ(d, 255);
        EXPECT_EQ(deepest->NumChildren(), 0);
        EXPECT_EQ(root.NumChildren(), 2);
    }
    {
        // Far deeper than any stack would take: passed over safely, and
        // refused whole when left open.
        std::string text = "<dict><key>a</key><integer>1</integer>";
        for (int i = 0; i < 200000; ++i) text += "<key>d</key><dict>";
        PlistTag root;
        EXPECT_EQ(Load(root, text), -1);
        EXPECT_EQ(root.NumChildren(), 0);
        for (int i = 0; i <= 200000; ++i) text += "</dict>";
        ASSERT_EQ(Load(root, text), 0);
        EXPECT_EQ(depth(&root).first, 255);
    }
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

// A list as long as a node takes: the children past the limit are passed
// over, except a later element for a key already there, which still lands on
// its first child. A repeated dictionary gathers the children of both.
TEST_F(Plist, LongListsKeepTheLimitAndRepeatedKeysMeetTheirFirstChild)
{
    const int n = int(PlistTag::kMaxChildren) + 2;
    std::string text = "<dict><key>D</key><dict><key>a</key><integer>1</integer></dict>";
    for (int i = 1; i < n; ++i)
        text += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
    text += "<key>k5</key><integer>-5</integer>";  // past the limit, a key already there
    text += "<key>k5</key><string>s</string>";     // past the limit, a new kind: passed over
    text += "<key>D</key><dict><key>b</key><integer>2</integer><key>a</key><integer>3</integer></dict>";
    text += "<key>M</key><dict></dict></dict>";  // past the limit, a new key: passed over

    PlistTag root;
    ASSERT_EQ(Load(root, text), 0);
    ASSERT_EQ(root.NumChildren(), PlistTag::kMaxChildren);
    EXPECT_EQ(Text(root.GetChild(1)->name), "k1");
    EXPECT_EQ(Text(root.GetChild(UInt16(PlistTag::kMaxChildren - 1))->name), "k65534");
    SInt32 number = 0;
    ASSERT_NE(root.GetNumber("k5", &number, 0), nullptr);
    EXPECT_EQ(number, -5);
    EXPECT_EQ(root.FindString("k5", 0), nullptr);
    EXPECT_EQ(root.FindNumber("k65535", 0), nullptr);
    EXPECT_EQ(root.FindDictionary("M", 0), nullptr);

    PlistTag* d = root.FindDictionary("D", 0);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->NumChildren(), 2);
    EXPECT_EQ(Text(d->GetChild(0)->name), "a");
    EXPECT_EQ(Text(d->GetChild(0)->value), "3");
    EXPECT_EQ(Text(d->GetChild(1)->name), "b");
}

TEST_F(Plist, DataElementsReadTheirText)
{
    PlistTag root;
    ASSERT_EQ(Load(root,
                   "<dict><key>D</key><data>TWFu</data>"
                   "<key>E</key><data>QUJD</data><key>E</key><data></data>"  // the later element replaces
                   "<key>F</key><data>nb6=</data></dict>"),
              0);
    ASSERT_EQ(root.NumChildren(), 3);
    void* block = nullptr;
    SInt32 size = -1;
    ASSERT_EQ(root.GetData("D", &block, &size), 0);
    EXPECT_EQ(std::string(static_cast<char*>(block), std::size_t(size)), "Man");
    mac::DisposePtr(static_cast<Ptr>(block));
    ASSERT_EQ(root.GetData("E", &block, &size), 0);
    EXPECT_EQ(size, 0);
    mac::DisposePtr(static_cast<Ptr>(block));
    ASSERT_EQ(root.GetData("F", &block, &size), 0);  // decoding stops at the '='
    EXPECT_EQ(std::string(static_cast<char*>(block), std::size_t(size)), std::string("\x9d\xbe", 2));
    mac::DisposePtr(static_cast<Ptr>(block));
}

}  // namespace
