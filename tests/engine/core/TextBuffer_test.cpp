#include "engine/core/TextBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Crypt.h"
#include "platform/Memory.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

std::string Data(const TextBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.Start()), std::size_t(b.DataSize()));
}

// Writes s and goes back to the start.
void Put(TextBuffer& b, const std::string& s)
{
    b.WriteData(s.data(), SInt32(s.size()));
    b.SetPos(0);
}

TEST(TextBuffer, StartsEmptyWithTheDefaultSkipCharacters)
{
    TextBuffer b;
    EXPECT_EQ(b.BuffSize(), 32768);
    EXPECT_EQ(b.DataSize(), 0);
    EXPECT_EQ(b.GetPos(), 0);
    EXPECT_EQ(b.Read(), b.Start());
    for (unsigned char c : {',', ';', ' ', '\t'}) EXPECT_EQ(b.CheckSkipChar(c), 1) << int(c);
    EXPECT_EQ(b.CheckSkipChar(202), 1);
    EXPECT_EQ(b.CheckSkipChar('<'), 0);
    b.AddSkipChar('<');
    b.AddSkipChar('<');
    b.RemoveSkipChar('<');  // one of the two goes
    EXPECT_EQ(b.CheckSkipChar('<'), 1);
    b.RemoveSkipChar('<');
    EXPECT_EQ(b.CheckSkipChar('<'), 0);
    b.RemoveSkipChar('#');  // absent: nothing happens
    b.DefaultSkipChars();
    EXPECT_EQ(b.CheckSkipChar(','), 1);
}

TEST(TextBuffer, WriteInsertsAtThePosition)
{
    TextBuffer b;
    Put(b, "ac");
    b.SetPos(1);
    b.WriteChar('b');
    EXPECT_EQ(b.GetPos(), 2);
    EXPECT_EQ(b.DataSize(), 3);
    EXPECT_EQ(Data(b), "abc");
    b.EndPos();
    b.WriteText("de"_p);
    b.WriteNum(-42);
    b.WriteData("zz", 0);  // nothing
    EXPECT_EQ(Data(b), "abcde-42");
    EXPECT_EQ(b.GetPos(), 8);
}

TEST(TextBuffer, GrowsInWholeStepsKeepingTheData)
{
    TextBuffer b;
    Put(b, "head|tail");
    b.SetPos(5);
    std::vector<char> big(40000, 'x');
    b.WriteData(big.data(), SInt32(big.size()));
    EXPECT_EQ(b.BuffSize(), 65536);
    EXPECT_EQ(b.DataSize(), 40009);
    EXPECT_EQ(b.GetPos(), 40005);
    std::string d = Data(b);
    EXPECT_EQ(d.substr(0, 5), "head|");
    EXPECT_EQ(d.substr(40005), "tail");
    // Several steps at once.
    std::vector<char> huge(100000, 'y');
    b.WriteData(huge.data(), SInt32(huge.size()));
    EXPECT_EQ(b.BuffSize(), 65536 + 3 * 32768);
    EXPECT_EQ(Data(b).substr(140005), "tail");
}

TEST(TextBuffer, WriteFromItsOwnData)
{
    TextBuffer b;
    b.Init(4);
    Put(b, "abcd");
    b.SetPos(1);
    b.WriteData(b.Start(), 4);  // grows while the source is the old block
    EXPECT_EQ(Data(b), "aabcdbcd");
    b.SetPos(0);
    b.WriteData(b.Start() + 4, 2);  // shifts the source while inserting
    EXPECT_EQ(Data(b), "dbaabcdbcd");
}

TEST(TextBuffer, PositionIsClamped)
{
    TextBuffer b;
    Put(b, "hello");
    b.SetPos(-5);
    EXPECT_EQ(b.GetPos(), 0);
    b.SetPos(99);
    EXPECT_EQ(b.GetPos(), 5);
    b.SetPos(2);
    b.OffsPos(100);
    EXPECT_EQ(b.GetPos(), 5);
    b.OffsPos(-3);
    EXPECT_EQ(b.GetPos(), 2);
    b.OffsPos(-0x7FFFFFFF);
    EXPECT_EQ(b.GetPos(), 0);
    b.SetRead(b.Start() + 3);
    EXPECT_EQ(b.GetPos(), 3);
    b.SetRead(b.Start() + 4000);  // beyond the data: pinned to its end
    EXPECT_EQ(b.GetPos(), 5);
}

TEST(TextBuffer, ReadTextStopsAtWordEnds)
{
    TextBuffer b;
    Put(b, "first second\rthird");
    Str255 w;
    b.ReadText(w);
    EXPECT_EQ(Text(w), "first");
    EXPECT_EQ(*b.Read(), ' ');  // the ending character stays unread
    b.SetPos(0);
    b.ReadText(w, 1);
    EXPECT_EQ(Text(w), "first second");
    EXPECT_EQ(*b.Read(), '\r');
    b.ReadText(w);  // the line end ends an empty word
    EXPECT_EQ(w[0], 0);
    b.OffsPos(1);
    b.ReadText(w);
    EXPECT_EQ(Text(w), "third");
    EXPECT_EQ(b.GetPos(), b.DataSize());
    b.ReadText(w);
    EXPECT_EQ(w[0], 0);

    // The one-shot option works like takeSkipChars, for one call.
    b.SetPos(0);
    buffPARAMS.takeSkipChars = 1;
    b.ReadText(w);
    EXPECT_EQ(Text(w), "first second");
    EXPECT_EQ(buffPARAMS.takeSkipChars, 0);
}

TEST(TextBuffer, ReadTextCutsAt254)
{
    TextBuffer b;
    Put(b, std::string(300, 'k'));
    Str255 w;
    b.ReadText(w);
    EXPECT_EQ(w[0], 254);
    EXPECT_EQ(b.GetPos(), 254);
}

TEST(TextBuffer, ReadNumCharsAndData)
{
    TextBuffer b;
    Put(b, "x=-15; y=007 end");
    EXPECT_EQ(b.ReadNum(), 15);  // the minus is passed over
    EXPECT_EQ(*b.Read(), ';');
    EXPECT_EQ(b.ReadNum(), 7);
    EXPECT_EQ(b.ReadNum(), 0);  // no digits left
    EXPECT_EQ(b.GetPos(), b.DataSize());
    EXPECT_EQ(b.ReadChar(), 0);  // at the end: 0, position stays
    EXPECT_EQ(b.GetPos(), b.DataSize());

    b.SetPos(0);
    EXPECT_EQ(b.ReadChar(), 'x');
    char out[8] = {};
    EXPECT_EQ(b.ReadData(out, 3), 3);
    EXPECT_STREQ(out, "=-1");
    EXPECT_EQ(b.ReadData(nullptr, 2), 2);  // moves without copying
    EXPECT_EQ(b.GetPos(), 6);
    char rest[32] = {};
    EXPECT_EQ(b.ReadData(rest, 1000), 10);
    EXPECT_STREQ(rest, " y=007 end");
    EXPECT_EQ(b.ReadData(rest, -4), 0);
}

TEST(TextBuffer, SkipSpaceAndCheckDataSize)
{
    TextBuffer b;
    Put(b, "ab;, \tcd");
    EXPECT_EQ(b.CheckDataSize(), 2);
    EXPECT_EQ(b.GetPos(), 0);
    unsigned char* p = b.Start() + 2;
    EXPECT_EQ(b.SkipSpace(&p), b.Start() + 6);
    EXPECT_EQ(p, b.Start() + 6);
    EXPECT_EQ(b.CheckDataSize(), 2);  // up to the data end
    b.EndPos();
    EXPECT_EQ(b.SkipSpace(), b.DataEnd());
}

TEST(TextBuffer, FindText)
{
    TextBuffer b;
    Put(b, "Hello World");
    EXPECT_EQ(b.FindText("world"_p, 0, 0, 1), -1);
    EXPECT_EQ(b.FindText("world"_p, 0, 0, 0), 11);
    EXPECT_EQ(b.GetPos(), 0);
    EXPECT_EQ(b.FindText("o"_p, 0, 1, 1), 5);
    EXPECT_EQ(b.GetPos(), 5);
    EXPECT_EQ(b.FindText("o"_p, 0, 1, 1), 8);  // searches on from the position
    EXPECT_EQ(b.FindText("Hello"_p, 0, 0, 1), -1);
    EXPECT_EQ(b.FindText(""_p, 0, 0, 1), 8);  // empty: at the position
    EXPECT_EQ(b.FindText("rld!"_p, 0, 0, 1), -1);  // a match must lie within the data

    struct Case {
        const char* data;
        SInt32 found;
    } cases[] = {{"x123", -1}, {"12_", -1}, {"#12 ", 3}, {"12", 2}, {"a12 12", 6}};
    for (const Case& c : cases) {
        TextBuffer w;
        Put(w, c.data);
        EXPECT_EQ(w.FindText("12"_p, 1, 0, 1), c.found) << c.data;
    }
    // The byte before a match counts even when it lies before the position.
    TextBuffer w;
    Put(w, "a12");
    w.SetPos(1);
    EXPECT_EQ(w.FindText("12"_p, 1, 0, 1), -1);
}

TEST(TextBuffer, FindChar)
{
    TextBuffer b;
    Put(b, "a<b<c");
    EXPECT_EQ(b.FindChar('<', 0), 2);
    EXPECT_EQ(b.GetPos(), 0);
    EXPECT_EQ(b.FindChar('<', 1), 2);
    EXPECT_EQ(b.FindChar('<', 1), 4);
    EXPECT_EQ(b.FindChar('<', 1), -1);
    EXPECT_EQ(b.GetPos(), 4);
}

TEST(TextBuffer, DeleteCharsAndNumbers)
{
    TextBuffer b;
    Put(b, "abcdef");
    b.SetPos(1);
    b.DeleteChars(2);
    EXPECT_EQ(Data(b), "adef");
    EXPECT_EQ(b.GetPos(), 1);
    b.DeleteChars(100);  // no further than the data end
    EXPECT_EQ(Data(b), "a");
    EXPECT_EQ(b.Start()[1], 0);  // the room behind the data is cleared again
    b.DeleteChars(-3);
    EXPECT_EQ(Data(b), "a");

    TextBuffer n;
    Put(n, "size: 1234 px");
    n.DeleteNum();
    EXPECT_EQ(Data(n), "size:  px");
    EXPECT_EQ(n.GetPos(), 6);
}

TEST(TextBuffer, InitReplacesTheBlock)
{
    long live = mac::LiveBlockCount();
    {
        TextBuffer b;
        Put(b, "data");
        b.Init(100);
        EXPECT_EQ(b.BuffSize(), 100);
        EXPECT_EQ(b.DataSize(), 0);
        EXPECT_EQ(b.Start()[0], 0);
        EXPECT_EQ(b.CheckSkipChar(';'), 1);  // the skip characters stay
    }
    EXPECT_EQ(mac::LiveBlockCount(), live);
}

TEST(TextBuffer, CryptDataScramblesAllTheDataInPlace)
{
    TextBuffer b;
    Put(b, "<dict>\r</dict>");
    std::string plain = Data(b);
    std::string expected = plain;
    CryptData(expected.data(), SInt32(expected.size()), "key"_p);
    b.CryptData("key"_p);
    EXPECT_EQ(Data(b), expected);
    EXPECT_NE(Data(b), plain);
    b.CryptData("key"_p);
    EXPECT_EQ(Data(b), plain);
}

TEST(TextBufferDeathTest, MemoryFailuresAreFatal)
{
    EXPECT_EXIT(
        {
            TextBuffer b;
            b.Init(-1);
        },
        ::testing::ExitedWithCode(1), "Error:  Not enough memory to initialize text buffer.");
    EXPECT_EXIT(
        {
            // A size past what a block can hold: refused before the source is read.
            TextBuffer b;
            char block[64] = {};
            b.WriteData(block, 64);
            b.WriteData(block, 0x7FFFFFF0);
        },
        ::testing::ExitedWithCode(1), "Error:  Not enough memory to expand buffer size.");
}

}  // namespace
