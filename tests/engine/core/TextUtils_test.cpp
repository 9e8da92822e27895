// The string temporaries and the string routines.
#include "engine/core/TextUtils.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/FileTestSupport.h"

namespace {

// A length-prefixed string from a std::string (the test's own buffer).
struct PBuf {
    Str255 s;
    explicit PBuf(const std::string& text)
    {
        std::memset(s, 0xEE, sizeof s);
        s[0] = static_cast<unsigned char>(text.size() > 255 ? 255 : text.size());
        std::memcpy(s + 1, text.data(), s[0]);
    }
    operator unsigned char*() { return s; }
    operator const unsigned char*() const { return s; }
};

using filetest::Text;
std::string Text(const char* c) { return std::string(c); }

std::string Chars(int n, char c = 'x') { return std::string(std::size_t(n), c); }
// n characters 'a'..'z' repeating, so that cuts and reversals are visible.
std::string Alphabet(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += char('a' + i % 26);
    return s;
}

// ===========================================================================
// String temporaries
// ===========================================================================

TEST(Str, ConstructsFromCStringsAndLengthPrefixedStrings)
{
    EXPECT_STREQ(Str(), "");
    EXPECT_EQ(Str().len(), 0);
    EXPECT_STREQ(Str("abc"), "abc");
    EXPECT_EQ(Str("abc").len(), 3);
    EXPECT_STREQ(Str(static_cast<const char*>(nullptr)), "");
    EXPECT_STREQ(Str("abc"_p), "abc");
    EXPECT_STREQ(Str(""_p), "");

    // 255 characters stay whole; longer texts are cut at 255.
    EXPECT_EQ(Text(Str(Chars(255).c_str())), Chars(255));
    EXPECT_EQ(Str(Chars(255).c_str()).len(), 255);
    EXPECT_EQ(Text(Str(Alphabet(300).c_str())), Alphabet(255));
    PBuf full(Alphabet(255));
    EXPECT_EQ(Text(Str(static_cast<const unsigned char*>(full))), Alphabet(255));

    // A length-prefixed string may hold a zero byte: the C string stops there.
    EXPECT_STREQ(Str(PBuf(std::string("a\0b", 3))), "a");
}

TEST(Str, AssignsAndSets)
{
    Str s("first");
    s = "second";
    EXPECT_STREQ(s, "second");
    s = "third"_p;
    EXPECT_STREQ(s, "third");
    EXPECT_STREQ(s.set("fourth"), "fourth");
    EXPECT_STREQ(s.set("fifth"_p), "fifth");

    // Assigning a Str to itself changes nothing, by copy or through its text.
    Str& same = s;
    s = same;
    EXPECT_STREQ(s, "fifth");
    s = static_cast<const char*>(s);
    EXPECT_STREQ(s, "fifth");
    // A tail of its own text moves to the front.
    s = static_cast<const char*>(s) + 2;
    EXPECT_STREQ(s, "fth");

    // Other temporaries are stored whole.
    Str t = SubStr("abcdef", 1, 3);
    EXPECT_STREQ(t, "bcd");
    t = StrToUpper("xy");
    EXPECT_STREQ(t, "XY");
}

TEST(Str, FormatsLikeSnprintf)
{
    EXPECT_STREQ(Str("%d", 42), "42");
    EXPECT_STREQ(Str("%s-%d", "a", 5), "a-5");
    EXPECT_STREQ(Str("%c%c", 'o', 'k'), "ok");
    EXPECT_STREQ(Str("%u", static_cast<unsigned char>(200)), "200");
    EXPECT_STREQ(Str("%ld", -7L), "-7");
    EXPECT_STREQ(Str("%lu", 4000000000UL), "4000000000");
    EXPECT_STREQ(Str("%u", 3000000000U), "3000000000");
    EXPECT_STREQ(Str("%.2f", 2.5), "2.50");
    EXPECT_STREQ(Str("%d", SInt16(-3)), "-3");  // promoted as through "..."
    EXPECT_STREQ(Str("%s/%s", Str("dir"), "file"), "dir/file");

    // A text that would hold 300 characters yields its first 255.
    std::string wide = Alphabet(300);
    Str cut("%s", wide.c_str());
    EXPECT_EQ(cut.len(), 255);
    EXPECT_EQ(Text(cut), Alphabet(255));
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif
    EXPECT_EQ(Str("%300d", 1).len(), 255);
#pragma GCC diagnostic pop

    Str s;
    EXPECT_STREQ(s.set("%d-%d", 1, 2), "1-2");
    // The object's own buffer as the format: nothing changes.
    s = "%d";
    s.set(static_cast<const char*>(s), 99);
    EXPECT_STREQ(s, "%d");
    // The object's own text as an argument is safe.
    s = "ab";
    s.set("%s%s", static_cast<const char*>(s), static_cast<const char*>(s));
    EXPECT_STREQ(s, "abab");
}

TEST(PStr, CutsAt255)
{
    EXPECT_EQ(Text(PStr("")), "");
    EXPECT_EQ(Text(PStr(nullptr)), "");
    EXPECT_EQ(Text(PStr("abc")), "abc");
    EXPECT_EQ(Text(PStr(Chars(255).c_str())), Chars(255));
    PStr long300(Alphabet(300).c_str());
    EXPECT_EQ(static_cast<const unsigned char*>(long300)[0], 255);
    EXPECT_EQ(Text(long300), Alphabet(255));
    // Made from a formatted Str, the usual way of building a message.
    EXPECT_EQ(Text(PStr(Str("%d items", 3))), "3 items");
    PStr copy = StrDoub(1.25, 2);
    EXPECT_EQ(Text(copy), "1.25");
}

TEST(StringTemporaries, Comparisons)
{
    EXPECT_TRUE(Str("abc") == Str("abc"));
    EXPECT_FALSE(Str("abc") == Str("abd"));
    EXPECT_TRUE(Str("") == Str());

    EXPECT_TRUE(Str("abc") == PStr("abc"));
    EXPECT_TRUE(PStr("abc") == Str("abc"));
    EXPECT_FALSE(Str("ab") == PStr("abc"));
    EXPECT_FALSE(Str("abcd") == PStr("abc"));
    EXPECT_TRUE(Str("") == PStr(""));

    // Case and diacritical marks are significant between length-prefixed ones.
    EXPECT_TRUE(PStr("Abc") == PStr("Abc"));
    EXPECT_FALSE(PStr("Abc") == PStr("abc"));
    EXPECT_FALSE(PStr("\x8A") == PStr("a"));

    // Against plain pointers the texts are compared, not the addresses.
    std::string abc = "abc";
    EXPECT_TRUE(Str("abc") == abc.c_str());
    EXPECT_TRUE(abc.c_str() == Str("abc"));
    EXPECT_FALSE(Str("abc") == "ab");
    EXPECT_TRUE(PStr("abc") == "abc"_p);
    EXPECT_FALSE(PStr("abc") == "abC"_p);
}

TEST(JoinCStrs2, JoinsUpToTheNullPointer)
{
    EXPECT_STREQ(JoinCStrs2("ab", "cd", nullptr), "abcd");
    EXPECT_STREQ(JoinCStrs2("only", nullptr), "only");
    // A null first argument ends the list at once.
    EXPECT_STREQ(JoinCStrs2(nullptr, nullptr), "");
    EXPECT_STREQ(JoinCStrs2("", "", nullptr), "");
    EXPECT_STREQ(JoinCStrs2("a", nullptr, "ignored", nullptr), "a");
    Str folder("Levels");
    EXPECT_STREQ(JoinCStrs2(static_cast<const char*>(folder), "/", "Room", nullptr), "Levels/Room");

    // Texts longer than 255 characters in total stop at 255.
    std::string a = Alphabet(200), b = Chars(100, '#');
    JoinCStrs2 joined(a.c_str(), b.c_str(), "more", nullptr);
    EXPECT_EQ(Text(joined), a + Chars(55, '#'));
    EXPECT_EQ(Text(JoinCStrs2(Chars(255).c_str(), "y", nullptr)), Chars(255));
}

TEST(JoinPStrs2, JoinsUpToTheNullPointer)
{
    EXPECT_EQ(Text(JoinPStrs2("ab"_p, "cd"_p, nullptr)), "abcd");
    EXPECT_EQ(Text(JoinPStrs2(nullptr, nullptr)), "");
    EXPECT_EQ(Text(JoinPStrs2(""_p, ""_p, nullptr)), "");
    PBuf a(Alphabet(200)), b(Chars(100, '#'));
    JoinPStrs2 joined(static_cast<const unsigned char*>(a), static_cast<const unsigned char*>(b), nullptr);
    EXPECT_EQ(Text(joined), Alphabet(200) + Chars(55, '#'));
}

TEST(StrDoub, FormatsAndDropsTrailingZeros)
{
    struct Case {
        double value;
        char places;
        const char* text;
    } cases[] = {
        {2.50, 2, "2.5"}, {3.0, 2, "3"},    {1.25, 2, "1.25"}, {1.005, 0, "1"}, {-0.5, 1, "-0.5"},
        {10.0, 0, "10"},  {100.0, 2, "100"}, {0.0, 3, "0"},    {1.1, 3, "1.1"},  {2.675, 1, "2.7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(StrDoub(c.value, c.places)), c.text) << c.value;
    EXPECT_EQ(Text(StrDoub(NAN, 2)), "");
    EXPECT_EQ(Text(StrDoub(INFINITY, 2)), "inf");
    // A value wider than 255 characters is cut, and keeps its integral zeros.
    StrDoub huge(1e300, 2);
    EXPECT_EQ(static_cast<const unsigned char*>(huge)[0], 255);
}

TEST(Chr, OneCharacter)
{
    EXPECT_STREQ(Chr('x'), "x");
    EXPECT_STREQ(Chr(0), "");
    EXPECT_EQ(Text(Chr(char(0xCA))), "\xCA");
}

struct CaseRow {
    const char* source;
    const char* upper;
    const char* lower;
    const char* ucFirst;
    const char* lcFirst;
};

TEST(CaseTemporaries, AsciiThroughTheCLibrary)
{
    const CaseRow rows[] = {
        {"", "", "", "", ""},
        {"a", "A", "a", "A", "a"},
        {"hello World", "HELLO WORLD", "hello world", "Hello World", "hello World"},
        {"ABC def", "ABC DEF", "abc def", "ABC def", "aBC def"},
        {"1st", "1ST", "1st", "1st", "1st"},
        // Mac Roman letters are left alone: the C library folds ASCII only.
        {"\x8A\x80z", "\x8A\x80Z", "\x8A\x80z", "\x8A\x80z", "\x8A\x80z"},
    };
    for (const CaseRow& r : rows) {
        EXPECT_STREQ(StrToUpper(r.source), r.upper) << r.source;
        EXPECT_STREQ(StrToLower(r.source), r.lower) << r.source;
        EXPECT_STREQ(UCFirst(r.source), r.ucFirst) << r.source;
        EXPECT_STREQ(LCFirst(r.source), r.lcFirst) << r.source;
    }
    for (int c = 0x80; c < 0x100; ++c) {
        char s[2] = {char(c), 0};
        EXPECT_EQ(static_cast<const char*>(StrToUpper(s))[0], char(c)) << c;
        EXPECT_EQ(static_cast<const char*>(StrToLower(s))[0], char(c)) << c;
    }
    EXPECT_EQ(Text(StrToUpper(Alphabet(300).c_str())), Text(StrToUpper(Alphabet(255).c_str())));
    EXPECT_EQ(Text(StrToUpper(nullptr)), "");
}

TEST(CaseTemporaries, WordStarts)
{
    struct Row {
        const char* source;
        char separator;
        const char* uc;
        const char* lc;
    } rows[] = {
        {"hello big world", 0, "Hello Big World", "hello big world"},
        {"a-b-c", '-', "A-B-C", "a-b-c"},
        {"HELLO BIG WORLD", 0, "HELLO BIG WORLD", "hELLO bIG wORLD"},
        {"  two\tthree\nfour", 0, "  Two\tThree\nFour", "  two\tthree\nfour"},
        {"x--y", '-', "X--Y", "x--y"},
        {"ab cd", '-', "Ab cd", "ab cd"},
        {"-ab", '-', "-Ab", "-ab"},
        {"", 0, "", ""},
        {"\x8A" "b c", 0, "\x8A" "b C", "\x8A" "b c"},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(UCWords(r.source, r.separator), r.uc) << r.source;
        EXPECT_STREQ(LCWords(r.source, r.separator), r.lc) << r.source;
    }
    EXPECT_STREQ(UCWords("one two"), "One Two");
}

TEST(TrimTemporaries, LeadingAndTrailingRuns)
{
    struct Row {
        const char* source;
        char c;
        const char* left;
        const char* right;
    } rows[] = {
        {"   ", 0, "", " "},
        {"ab  ", 0, "ab  ", "ab"},
        {"  ab", 0, "ab", "  ab"},
        {" \t\n\r\f\vx\v\f\r\n\t ", 0, "x\v\f\r\n\t ", " \t\n\r\f\vx"},
        {"xxabxx", 'x', "abxx", "xxab"},
        {"xxx", 'x', "", "x"},
        {"a", 'a', "", "a"},
        {"", 0, "", ""},
        {"\xCA" "a\xCA", 0, "\xCA" "a\xCA", "\xCA" "a\xCA"},  // 0xCA is not white space
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(LTrim(r.source, r.c), r.left) << '"' << r.source << '"';
        EXPECT_STREQ(RTrim(r.source, r.c), r.right) << '"' << r.source << '"';
    }
    // 300 characters: LTrim keeps 255 of what follows the run, RTrim trims the first 255.
    std::string s = Chars(10, ' ') + Alphabet(290);
    EXPECT_EQ(Text(LTrim(s.c_str())), Alphabet(255));
    std::string t = Alphabet(250) + Chars(50, ' ');
    EXPECT_EQ(Text(RTrim(t.c_str())), Alphabet(250));
}

TEST(PadTemporaries, AddExactlyNCharacters)
{
    EXPECT_STREQ(LPad("7", 2, '0'), "007");
    EXPECT_STREQ(RPad("7", 2, '0'), "700");
    EXPECT_STREQ(LPad("7", 0, '0'), "7");
    EXPECT_STREQ(LPad("7", -3, '0'), "7");
    EXPECT_STREQ(RPad("", 3, '.'), "...");
    EXPECT_STREQ(LPad("", 0, '.'), "");
    // Not a width: a long text still gets all its pad characters.
    EXPECT_STREQ(LPad("12345", 2, ' '), "  12345");
    // Everything is cut at 255.
    EXPECT_EQ(Text(LPad("abc", 254, '-')), Chars(254, '-') + "a");
    EXPECT_EQ(Text(LPad("abc", 1000, '-')), Chars(255, '-'));
    EXPECT_EQ(Text(LPad("abc", INT_MAX, '-')), Chars(255, '-'));
    EXPECT_EQ(Text(RPad("abc", 1000, '-')), "abc" + Chars(252, '-'));
    EXPECT_EQ(Text(RPad(Alphabet(300).c_str(), 5, '-')), Alphabet(255));
    EXPECT_EQ(Text(LPad(Alphabet(300).c_str(), 5, '-')), Chars(5, '-') + Alphabet(250));
}

TEST(Repeat, RepeatsAndStopsAt255)
{
    EXPECT_STREQ(Repeat("ab", 3), "ababab");
    EXPECT_STREQ(Repeat("ab", 0), "");
    EXPECT_STREQ(Repeat("ab", -1), "");
    EXPECT_STREQ(Repeat("", 1000), "");
    EXPECT_STREQ(Repeat("x", 1), "x");
    EXPECT_EQ(Text(Repeat("abc", 100)).size(), 255u);
    EXPECT_EQ(Text(Repeat("abc", INT_MAX)), Text(Repeat("abc", 85)));
    EXPECT_EQ(Text(Repeat(Alphabet(300).c_str(), 2)), Alphabet(255));
}

TEST(StrRev, ReversesTheLast255)
{
    EXPECT_STREQ(StrRev("abc"), "cba");
    EXPECT_STREQ(StrRev(""), "");
    EXPECT_STREQ(StrRev("x"), "x");
    std::string s = Alphabet(255);
    EXPECT_EQ(Text(StrRev(s.c_str())), std::string(s.rbegin(), s.rend()));
    std::string longer = Alphabet(300);
    std::string last = longer.substr(45);
    EXPECT_EQ(Text(StrRev(longer.c_str())), std::string(last.rbegin(), last.rend()));
}

TEST(SubStr, ScriptingLanguageRules)
{
    struct Row {
        const char* source;
        int start;
        int length;
        const char* result;
    } rows[] = {
        {"abcdef", -2, 5, "ef"},
        {"abcdef", 1, -2, "bcd"},
        {"abc", 3, 1, ""},
        {"abcdef", 0, 3, "abc"},
        {"abcdef", 2, 100, "cdef"},
        {"abcdef", 0, 0, ""},
        {"abcdef", -100, 2, "ab"},
        {"abcdef", -6, 1, "a"},
        {"abcdef", 1, -5, ""},
        {"abcdef", 1, -100, ""},
        {"abcdef", -3, -1, "de"},
        {"abcdef", 5, 1, "f"},
        {"abcdef", 6, 1, ""},
        {"abcdef", INT_MAX, 1, ""},
        {"abcdef", INT_MIN, INT_MAX, "abcdef"},
        {"abcdef", 0, INT_MIN, ""},
        {"", 0, 5, ""},
        {"", -1, -1, ""},
    };
    for (const Row& r : rows)
        EXPECT_STREQ(SubStr(r.source, r.start, r.length), r.result)
            << r.source << " " << r.start << " " << r.length;
    std::string s = Alphabet(300);
    EXPECT_EQ(Text(SubStr(s.c_str(), 0, 1000)), Alphabet(255));
    EXPECT_EQ(Text(SubStr(s.c_str(), 40, -5)), s.substr(40, 255));
    EXPECT_EQ(Text(SubStr(s.c_str(), -10, 1000)), s.substr(290));
    EXPECT_EQ(Text(SubStr(nullptr, 0, 1)), "");
}

TEST(StrReplace, Characters)
{
    int count = 1;
    EXPECT_STREQ(StrReplace("a.b.c", '.', '/', &count), "a/b.c");
    EXPECT_EQ(count, 1);
    count = 0;
    EXPECT_STREQ(StrReplace("a.b.c", '.', '/', &count), "a.b.c");
    EXPECT_EQ(count, 0);
    count = -4;
    EXPECT_STREQ(StrReplace("a.b.c", '.', '/', &count), "a.b.c");
    EXPECT_EQ(count, 0);
    count = 10;
    EXPECT_STREQ(StrReplace("a.b.c", '.', '/', &count), "a/b/c");
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(StrReplace("a.b.c", '.', '/'), "a/b/c");
    EXPECT_STREQ(StrReplace("a.b.c", '.', '/', nullptr), "a/b/c");
    EXPECT_STREQ(StrReplace("a.b.c", '.', '/', 1), "a/b.c");
    EXPECT_STREQ(StrReplace("a.b.c", '.', '/', 0), "a.b.c");
    EXPECT_STREQ(StrReplace("", '.', '/'), "");
    count = 5;
    EXPECT_STREQ(StrReplace("abc", 0, '/', &count), "abc");  // the terminator is not a character
    EXPECT_EQ(count, 0);
    // Only the first 255 characters are copied and counted.
    std::string dots = Chars(300, '.');
    count = 1000;
    EXPECT_EQ(Text(StrReplace(dots.c_str(), '.', '-', &count)), Chars(255, '-'));
    EXPECT_EQ(count, 255);
}

TEST(StrReplace, Strings)
{
    EXPECT_STREQ(StrReplace("one two one", "one", "1", nullptr), "1 two 1");
    EXPECT_STREQ(StrReplace("one two one", "one", "1"), "1 two 1");
    EXPECT_STREQ(StrReplace("one two one", "one", "1", 1), "1 two one");
    EXPECT_STREQ(StrReplace("one two one", "one", "1", 0), "one two one");
    int count = 7;
    EXPECT_STREQ(StrReplace("one two one", "one", "1", &count), "1 two 1");
    EXPECT_EQ(count, 2);
    count = 1;
    EXPECT_STREQ(StrReplace("aaaa", "aa", "b", &count), "baa");
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(StrReplace("aaaa", "aa", "b"), "bb");
    EXPECT_STREQ(StrReplace("aaa", "aa", "b"), "ba");
    EXPECT_STREQ(StrReplace("abc", "b", ""), "ac");
    EXPECT_STREQ(StrReplace("abc", "b", nullptr), "ac");
    EXPECT_STREQ(StrReplace("abc", "x", "y"), "abc");
    EXPECT_STREQ(StrReplace("", "x", "y"), "");
    EXPECT_STREQ(StrReplace("a", "a", "bbbb"), "bbbb");

    // An empty search text replaces nothing and reports 0; the text is a copy.
    count = 3;
    EXPECT_STREQ(StrReplace("abc", "", "x", &count), "abc");
    EXPECT_EQ(count, 0);
    count = 3;
    EXPECT_STREQ(StrReplace("abc", nullptr, "x", &count), "abc");
    EXPECT_EQ(count, 0);

    // Growth stops at 255 characters.
    std::string many = Chars(200, 'a');
    count = 1000;
    StrReplace grown(many.c_str(), "a", "xy", &count);
    EXPECT_EQ(Text(grown), Text(Repeat("xy", 200)).substr(0, 255));
    EXPECT_EQ(count, 128);
    // The text before an occurrence that no longer fits ends the scan.
    std::string late = Alphabet(255) + "#";
    count = 1000;
    EXPECT_EQ(Text(StrReplace(late.c_str(), "#", "!", &count)), Alphabet(255));
    EXPECT_EQ(count, 0);
    std::string longSource = Alphabet(300);
    EXPECT_EQ(Text(StrReplace(longSource.c_str(), "zzz", "y")), Alphabet(255));
}

// ===========================================================================
// String routines
// ===========================================================================

TEST(PStringRoutines, CopyAddClear)
{
    Str255 dst;
    EXPECT_EQ(CopyString("hello"_p, dst), 0);
    EXPECT_EQ(Text(dst), "hello");
    EXPECT_EQ(CopyString(""_p, dst), 0);
    EXPECT_EQ(Text(dst), "");
    EXPECT_EQ(CopyString(nullptr, dst), -1);
    EXPECT_EQ(CopyString("x"_p, nullptr), -1);
    PBuf full(Alphabet(255));
    EXPECT_EQ(CopyString(full, dst), 0);
    EXPECT_EQ(Text(dst), Alphabet(255));

    // 200 + 100 characters: 255, ending with the first 155 of the appended one.
    PBuf a(Chars(100, 'a')), b(Alphabet(200));
    EXPECT_EQ(AddString(b, a), 0);
    EXPECT_EQ(Text(a), Chars(100, 'a') + Alphabet(155));
    EXPECT_EQ(AddString("more"_p, a), 0);
    EXPECT_EQ(a.s[0], 255);
    PBuf e("");
    EXPECT_EQ(AddString(""_p, e), 0);
    EXPECT_EQ(Text(e), "");
    PBuf self("ab");
    EXPECT_EQ(AddString(self, self), 0);
    EXPECT_EQ(Text(self), "abab");
    EXPECT_EQ(AddString(nullptr, self), -1);
    EXPECT_EQ(AddString(self, nullptr), -1);

    EXPECT_EQ(ClearString(a), 0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(a.s[i], 0);
    EXPECT_EQ(ClearString(nullptr), -1);
}

TEST(PStringRoutines, AddNumberAndCharacter)
{
    struct Row {
        SInt32 n;
        const char* text;
    } rows[] = {{0, "0"}, {7, "7"}, {-7, "-7"}, {123456, "123456"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const Row& r : rows) {
        PBuf s("n=");
        EXPECT_EQ(AddNumToString(r.n, s), 0);
        EXPECT_EQ(Text(s), std::string("n=") + r.text);
    }
    PBuf nearlyFull(Chars(253));
    AddNumToString(-123, nearlyFull);
    EXPECT_EQ(Text(nearlyFull), Chars(253) + "-1");
    EXPECT_EQ(AddNumToString(1, nullptr), -1);

    PBuf s("ab");
    EXPECT_EQ(AddCharToString('c', s), 0);
    EXPECT_EQ(Text(s), "abc");
    PBuf full(Chars(255));
    EXPECT_EQ(AddCharToString('y', full), 0);
    EXPECT_EQ(Text(full), Chars(255));
    EXPECT_EQ(AddCharToString('y', nullptr), -1);
}

TEST(PStringRoutines, Words)
{
    struct Row {
        const char* text;
        short words;
    } rows[] = {{"  two  words ", 2}, {"", 0}, {"   ", 0}, {"one", 1}, {"a b c", 3}, {"tab\tis\tno\tspace", 1},
                {"\xCA" "x", 1}};
    for (const Row& r : rows) EXPECT_EQ(CountWords(PBuf(r.text)), r.words) << r.text;
    EXPECT_EQ(CountWords(nullptr), 0);

    struct WordRow {
        const char* src;
        int n;
        const char* appended;
    } words[] = {
        {"  two  words ", 1, "two"}, {"  two  words ", 2, "words"}, {"  two  words ", 3, ""},
        {"  two  words ", 0, ""},    {"  two  words ", -1, ""},     {"a b c", 3, "c"},
        {"", 1, ""},
    };
    for (const WordRow& w : words) {
        PBuf dst("<");
        EXPECT_EQ(AddStringWord(char(w.n), PBuf(w.src), dst), 0);
        EXPECT_EQ(Text(dst), std::string("<") + w.appended) << w.src << " " << w.n;
    }
    // The destination's buffer stops the copy at 255 characters.
    PBuf dst(Chars(250));
    PBuf src("x " + Alphabet(100));
    AddStringWord(2, src, dst);
    EXPECT_EQ(Text(dst), Chars(250) + Alphabet(5));
    // Source and destination may be the same string.
    PBuf same("alpha beta");
    AddStringWord(2, same, same);
    EXPECT_EQ(Text(same), "alpha betabeta");
    EXPECT_EQ(AddStringWord(1, nullptr, dst), -1);
    EXPECT_EQ(AddStringWord(1, src, nullptr), -1);
}

TEST(PStringRoutines, CompStringFoldsAsciiCaseOnly)
{
    struct Row {
        const char* a;
        const char* b;
        short result;
    } rows[] = {
        {"apple", "Apple", 0}, {"abc", "ABCD", -1}, {"b", "A", 1},  {"", "", 0},       {"", "a", -1},
        {"a", "", 1},          {"abcd", "abc", 1},  {"abc", "abd", -1}, {"Z", "a", 1}, {"a", "Z", -1},
        // Bytes compare unsigned; Mac Roman letters are not folded.
        {"\x80", "z", 1},      {"\x8A", "\x80", 1}, {"\xE9", "\x8F", 1}, {"[", "a", -1},  // '[' 0x5B < 'a'
    };
    for (const Row& r : rows) EXPECT_EQ(CompString(PBuf(r.a), PBuf(r.b)), r.result) << r.a << " | " << r.b;
    EXPECT_EQ(CompString(PBuf(Chars(255, 'a')), PBuf(Chars(255, 'A'))), 0);
    EXPECT_EQ(CompString(PBuf(Chars(254, 'a')), PBuf(Chars(255, 'A'))), -1);
}

TEST(PStringRoutines, EqualStrFlags)
{
    EXPECT_FALSE(EqualStr(PBuf("Abc"), PBuf("abc"), 1, 1));
    EXPECT_TRUE(EqualStr(PBuf("Abc"), PBuf("abc"), 0, 0));
    EXPECT_TRUE(EqualStr(PBuf("Abc"), PBuf("abc"), 0, 1));
    EXPECT_FALSE(EqualStr(PBuf("Abc"), PBuf("abc"), 1, 0));
    EXPECT_TRUE(EqualStr(PBuf("abc"), PBuf("abc")));
    EXPECT_TRUE(EqualStr(PBuf(""), PBuf(""), 1, 1));
    EXPECT_FALSE(EqualStr(PBuf("ab"), PBuf("abc"), 0, 0));
    EXPECT_FALSE(EqualStr(nullptr, PBuf("a"), 0, 0));
    EXPECT_TRUE(EqualStr(PBuf(Alphabet(255)), PBuf(Text(StrToUpper(Alphabet(255).c_str()))), 0, 1));

    struct Row {
        const char* a;
        const char* b;
        bool exact, caseless, diacless, both;
    } rows[] = {
        // ä Ä a A
        {"\x8A", "\x80", false, true, false, true},
        {"\x8A", "a", false, false, true, true},
        {"\x8A", "A", false, false, false, true},
        {"\x80", "A", false, false, true, true},
        // é É e
        {"\x8E", "\x83", false, true, false, true},
        {"\x8E", "e", false, false, true, true},
        // è È, ì Ì, ò Ò, ù Ù, à À, ã Ã, õ Õ, â Â, ê Ê, á Á, ë Ë
        {"\x8F", "\xE9", false, true, false, true},
        {"\x93", "\xED", false, true, false, true},
        {"\x98", "\xF1", false, true, false, true},
        {"\x9D", "\xF4", false, true, false, true},
        {"\x88", "\xCB", false, true, false, true},
        {"\x8B", "\xCC", false, true, false, true},
        {"\x9B", "\xCD", false, true, false, true},
        {"\x89", "\xE5", false, true, false, true},
        {"\x90", "\xE6", false, true, false, true},
        {"\x87", "\xE7", false, true, false, true},
        {"\x91", "\xE8", false, true, false, true},
        // æ Æ and œ Œ have case but no diacritical mark
        {"\xBE", "\xAE", false, true, false, true},
        {"\xCF", "\xCE", false, true, false, true},
        {"\xBE", "a", false, false, false, false},
        // ø Ø o, ÿ Ÿ y
        {"\xBF", "\xAF", false, true, false, true},
        {"\xBF", "o", false, false, true, true},
        {"\xD8", "\xD9", false, true, false, true},
        {"\xD8", "Y", false, false, false, true},
        // ß has no upper case in Mac Roman; symbols stay what they are
        {"\xA7", "s", false, false, false, false},
        {"\xA5", "\xA5", true, true, true, true},
        {"\xCA", " ", false, false, false, false},
        // Mixed words
        {"Caf\x8E", "CAF\x83", false, true, false, true},
        {"Caf\x8E", "cafe", false, false, false, true},
        {"na\x95ve", "naive", false, false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.a) + " | " + r.b);
        EXPECT_EQ(EqualStr(PBuf(r.a), PBuf(r.b), 1, 1), r.exact);
        EXPECT_EQ(EqualStr(PBuf(r.a), PBuf(r.b), 0, 1), r.caseless);
        EXPECT_EQ(EqualStr(PBuf(r.a), PBuf(r.b), 1, 0), r.diacless);
        EXPECT_EQ(EqualStr(PBuf(r.a), PBuf(r.b), 0, 0), r.both);
        EXPECT_EQ(EqualStr(PBuf(r.b), PBuf(r.a), 0, 0), r.both);
    }
}

TEST(PStringRoutines, MacRomanTables)
{
    for (int c = 0; c < 256; ++c) {
        UInt8 u = MacRomanUpper(UInt8(c));
        UInt8 s = MacRomanStrip(UInt8(c));
        EXPECT_EQ(MacRomanUpper(u), u) << c;  // upper case is final
        EXPECT_EQ(MacRomanStrip(s), s) << c;  // so is a stripped letter
        EXPECT_EQ(MacRomanUpper(s), MacRomanStrip(u)) << c;
        if (c < 0x80) {
            EXPECT_EQ(s, c);
            EXPECT_EQ(u, (c >= 'a' && c <= 'z') ? c - 32 : c);
        } else {
            EXPECT_TRUE(s == c || (s < 0x80 && std::isalpha(s))) << c;
        }
    }
    // Every Mac Roman letter with a mark strips to a plain ASCII letter.
    const UInt8 accented[] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D,
                              0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B,
                              0x9C, 0x9D, 0x9E, 0x9F, 0xAF, 0xBF, 0xCB, 0xCC, 0xCD, 0xD8, 0xD9, 0xE5, 0xE6, 0xE7,
                              0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF1, 0xF2, 0xF3, 0xF4};
    for (UInt8 c : accented) EXPECT_LT(MacRomanStrip(c), 0x80) << int(c);
    EXPECT_EQ(MacRomanStrip(0x8A), 'a');
    EXPECT_EQ(MacRomanUpper(0x8A), 0x80);
    EXPECT_EQ(MacRomanUpper(0xCF), 0xCE);
    EXPECT_EQ(MacRomanUpper(0xA7), 0xA7);
}

TEST(PStringRoutines, CaseChangesInPlaceAreAsciiOnly)
{
    PBuf s("Hello \x8A\x80 World 1");
    EXPECT_EQ(LowercaseString(s), 0);
    EXPECT_EQ(Text(s), "hello \x8A\x80 world 1");
    EXPECT_EQ(UppercaseString(s), 0);
    EXPECT_EQ(Text(s), "HELLO \x8A\x80 WORLD 1");
    EXPECT_EQ(LowercaseString(nullptr), -1);
    EXPECT_EQ(UppercaseString(nullptr), -1);

    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"hELLO wORLD", "Hello World"},
        {"the\xCAgreat  escape", "The\xCAGreat  Escape"},
        {"", ""},
        {"x", "X"},
        {"1abc DEF", "1abc Def"},
        {"\x8E" "COLE", "\x8E" "cole"},
        {"tab\tsEP", "Tab\tsep"},
    };
    for (const Row& r : rows) {
        PBuf p(r.in);
        EXPECT_EQ(SmartcaseString(p), 0);
        EXPECT_EQ(Text(p), r.out) << r.in;
    }
    EXPECT_EQ(SmartcaseString(nullptr), -1);
}

TEST(PStringRoutines, StripSpaces)
{
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"  a  b  ", "a b"}, {"", ""}, {"   ", ""}, {"\xCA" "a\xCA\xCA" "b\xCA", "a b"}, {"ab", "ab"},
        {" a \xCA b", "a b"}, {"a\tb", "a\tb"},
    };
    for (const Row& r : rows) {
        PBuf p(r.in);
        EXPECT_EQ(StripSpaces(p), 0);
        EXPECT_EQ(Text(p), r.out) << r.in;
    }
    EXPECT_EQ(StripSpaces(nullptr), -1);
}

TEST(PStringRoutines, ExtensionsAndArrays)
{
    EXPECT_EQ(CharInPStr('b', PBuf("abc")), 1);
    EXPECT_EQ(CharInPStr('d', PBuf("abc")), 0);
    EXPECT_EQ(CharInPStr('a', PBuf("")), 0);
    EXPECT_EQ(CharInPStr(0, PBuf(std::string("a\0b", 3))), 1);

    PBuf name("name.tar.gz");
    Str255 ext;
    EXPECT_EQ(GetStringExtension(name, ext, '.'), 0);
    EXPECT_EQ(Text(ext), "tar.gz");
    EXPECT_EQ(StripStringExtension(name, '.'), 0);
    EXPECT_EQ(Text(name), "name");
    PBuf plain("plain");
    EXPECT_EQ(GetStringExtension(plain, ext, '.'), 0);
    EXPECT_EQ(Text(ext), "");
    EXPECT_EQ(StripStringExtension(plain, '.'), 0);
    EXPECT_EQ(Text(plain), "plain");
    PBuf dotEnd("end.");
    GetStringExtension(dotEnd, ext, '.');
    EXPECT_EQ(Text(ext), "");
    PBuf inPlace("a.b");
    GetStringExtension(inPlace, inPlace, '.');
    EXPECT_EQ(Text(inPlace), "b");
    EXPECT_EQ(GetStringExtension(nullptr, ext, '.'), -1);
    EXPECT_EQ(StripStringExtension(nullptr, '.'), -1);

    PBuf sprites("Sprites[3]");
    EXPECT_EQ(StripStringArray(sprites), 0);
    EXPECT_EQ(Text(sprites), "Sprites");

    struct DimRow {
        const char* text;
        short dims;
    } dims[] = {{"a[1][2", -2}, {"abc", 0}, {"a[1]", 1}, {"Grid[4][7]", 2}, {"]", -2}, {"", 0}};
    for (const DimRow& d : dims) EXPECT_EQ(GetStringArrayDimensions(PBuf(d.text)), d.dims) << d.text;
    EXPECT_EQ(GetStringArrayDimensions(nullptr), -1);

    EXPECT_EQ(GetStringArraySize(PBuf("Grid[4][7]"), 0), 4);
    EXPECT_EQ(GetStringArraySize(PBuf("Grid[4][7]"), 1), 7);
    EXPECT_EQ(GetStringArraySize(PBuf("Grid[4][7]"), 2), -3);
    EXPECT_EQ(GetStringArraySize(PBuf("Grid[4][7]"), -1), -3);
    EXPECT_EQ(GetStringArraySize(PBuf("Grid[12][-4]"), 1), -4);  // StringToNum reads the sign
    EXPECT_EQ(GetStringArraySize(PBuf("List[100]"), 0), 100);
    EXPECT_EQ(GetStringArraySize(PBuf("abc"), 0), 0);
    EXPECT_EQ(GetStringArraySize(PBuf("a[1][2"), 0), -2);
    EXPECT_EQ(GetStringArraySize(nullptr, 0), -1);
}

TEST(PStringRoutines, FourCharacterCodes)
{
    Str255 s;
    EXPECT_EQ(GetStringFromCode(s, 0x54455854), 0);
    EXPECT_EQ(Text(s), "TEXT");
    EXPECT_EQ(GetStringFromCode(s, mac::FourCC("ok  ")), 0);
    EXPECT_EQ(Text(s), "ok  ");
    EXPECT_EQ(GetStringFromCode(s, 0), 0);
    EXPECT_EQ(Text(s), std::string(4, '\0'));
    EXPECT_EQ(GetStringFromCode(nullptr, 1), -1);

    EXPECT_EQ(GetCodeFromString(PBuf("TEXT")), 0x54455854u);
    EXPECT_EQ(GetCodeFromString(PBuf("TEXTmore")), 0x54455854u);
    EXPECT_EQ(GetCodeFromString(PBuf("ok")), mac::FourCC("ok  "));
    EXPECT_EQ(GetCodeFromString(PBuf("")), 0x20202020u);
    EXPECT_EQ(GetCodeFromString(PBuf("\xFF\x80")), 0xFF802020u);
    for (UInt32 code : {0x00000000u, 0x54455854u, 0xFFFFFFFFu, 0x01020304u}) {
        GetStringFromCode(s, code);
        EXPECT_EQ(GetCodeFromString(s), code);
    }
}

TEST(PStringRoutines, NumbersFromText)
{
    // The Toolbox's StringToNum: sign, then the low four bits of each character.
    struct Row {
        const char* text;
        SInt32 value;
    } rows[] = {
        {"-23", -23},  {"-0", 0},   {"055", 55},  {"+7", 7},      {"", 0},      {"-", 0},
        {"2:", 30},    {"CAT", 314}, {"+CAT", 314}, {"-CAT", -314}, {" 1", 1},    {"2147483647", INT32_MAX},
        {"2147483648", INT32_MIN}, {"-2147483648", INT32_MIN}, {"4294967295", -1}, {"-4294967295", 1},
        {"4294967296", 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(NumStr(static_cast<const unsigned char*>(PBuf(r.text))), r.value) << r.text;
        EXPECT_EQ(NumStr(r.text), r.value) << r.text;
    }
}

TEST(PStringRoutines, DoublesFromText)
{
    double d = 5.0;
    EXPECT_EQ(PStringToDouble(PBuf(""), &d), 0);
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(PStringToDouble(PBuf("."), &d), 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(PStringToDouble(PBuf("x"), &d), 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(PStringToDouble(PBuf("1.5"), &d), 0);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(PStringToDouble(PBuf("-2.25e1"), &d), 0);
    EXPECT_EQ(d, -22.5);
    EXPECT_EQ(PStringToDouble(PBuf(" 3abc"), &d), 0);
    EXPECT_EQ(d, 3.0);
    EXPECT_EQ(PStringToDouble(PBuf(Chars(255, '1')), &d), 0);
    EXPECT_GT(d, 1e250);
    EXPECT_EQ(PStringToDouble(nullptr, &d), -1);
    EXPECT_EQ(PStringToDouble(PBuf("1"), nullptr), -1);

    EXPECT_TRUE(std::isnan(DoubStr(static_cast<const unsigned char*>(PBuf("")))));
    EXPECT_EQ(DoubStr(static_cast<const unsigned char*>(PBuf("0.25"))), 0.25);
    EXPECT_TRUE(std::isnan(DoubStr("")));
    EXPECT_EQ(DoubStr("."), 0.0);
    EXPECT_EQ(DoubStr("4.5"), 4.5);
}

TEST(PStringRoutines, DoubleToPString)
{
    Str255 s;
    struct Row {
        double v;
        short places;
        const char* text;
    } rows[] = {
        {2.50, 2, "2.5"}, {3.0, 2, "3"}, {3.0, 0, "3"}, {30.0, 0, "30"}, {30.0, 2, "30"}, {0.125, 3, "0.125"},
        {0.1, 1, "0.1"},  {-1.5, 3, "-1.5"}, {1.0, -2, "1"}, {100.0, 1, "100"}, {0.0, 0, "0"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DoubleToPString(r.v, r.places, s), 0);
        EXPECT_EQ(Text(s), r.text) << r.v << " " << r.places;
    }
    EXPECT_EQ(DoubleToPString(NAN, 2, s), 0);
    EXPECT_EQ(Text(s), "");
    // 302 characters cut at 255; every pass then drops one of the zeros.
    EXPECT_EQ(DoubleToPString(1.0, 300, s), 0);
    EXPECT_EQ(Text(s), "1");
    // A value whose integral part alone passes 255 characters: cut, and with no
    // point left, no character is dropped.
    char wide[400];
    std::snprintf(wide, sizeof wide, "%.2f", 1e300);
    EXPECT_EQ(DoubleToPString(1e300, 2, s), 0);
    EXPECT_EQ(Text(s), std::string(wide, 255));
    std::snprintf(wide, sizeof wide, "%.2f", 0x1p858);  // 259 digits, the 255th a "0"
    ASSERT_EQ(wide[254], '0');
    EXPECT_EQ(DoubleToPString(0x1p858, 2, s), 0);
    EXPECT_EQ(Text(s), std::string(wide, 255));
    EXPECT_EQ(DoubleToPString(1.0, 2, nullptr), -1);
}

TEST(Conversions, BetweenTheForms)
{
    Str255 p;
    EXPECT_EQ(CToPStr("abc", p), p);
    EXPECT_EQ(Text(p), "abc");
    CToPStr(Alphabet(300).c_str(), p);
    EXPECT_EQ(Text(p), Alphabet(255));
    CToPStr("", p);
    EXPECT_EQ(p[0], 0);

    char c[256];
    EXPECT_EQ(PToCStr("abc"_p, c), c + 3);
    EXPECT_STREQ(c, "abc");
    EXPECT_EQ(PToCStr(""_p, c), c);
    EXPECT_STREQ(c, "");
    PBuf full(Alphabet(255));
    EXPECT_EQ(PToCStr(full, c), c + 255);
    EXPECT_EQ(std::string(c), Alphabet(255));
}

TEST(Conversions, NumToStringLength)
{
    struct Row {
        SInt32 n;
        int width;
        const char* text;
    } rows[] = {
        {5, 3, "005"},   {123, 2, "123"}, {0, 0, "0"},   {0, 4, "0000"},       {-5, 4, "-005"}, {-5, 1, "-5"},
        {7, 20, "00000000007"}, {INT32_MIN, 11, "-2147483648"}, {INT32_MAX, 11, "02147483647"}, {42, -1, "42"},
    };
    for (const Row& r : rows) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        char* text = NumToStringLength(r.n, buffer, r.width);
        EXPECT_STREQ(text, r.text) << r.n << " " << r.width;
        EXPECT_GE(text, buffer);
        EXPECT_EQ(buffer[11], 0);
        EXPECT_EQ(buffer[12], '#');  // nothing written past the 12-byte field
    }
}

TEST(CStringRoutines, CharactersAndEquality)
{
    EXPECT_EQ(CharInCStr('b', "abc"), 1);
    EXPECT_EQ(CharInCStr('z', "abc"), 0);
    EXPECT_EQ(CharInCStr(0, "abc"), 0);
    EXPECT_EQ(CharInCStr('a', ""), 0);

    for (int c = 0; c < 256; ++c) {
        bool expected = c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
        EXPECT_EQ(WhiteSpace(char(c)), expected) << c;
    }

    EXPECT_TRUE(EqualStr("abc", "abc"));
    EXPECT_FALSE(EqualStr("abc", "Abc"));
    EXPECT_TRUE(EqualStr("", ""));
    EXPECT_FALSE(EqualStr(static_cast<const char*>(nullptr), "a"));
    EXPECT_TRUE(EqualStr("abc", "abc"_p));
    EXPECT_TRUE(EqualStr("abc"_p, "abc"));
    EXPECT_FALSE(EqualStr("ab", "abc"_p));
    EXPECT_FALSE(EqualStr("abcd", "abc"_p));
    EXPECT_FALSE(EqualStr("abc", "aBc"_p));
    EXPECT_TRUE(EqualStr("", ""_p));
    EXPECT_FALSE(EqualStr("a", PBuf(std::string("a\0", 2))));
}

TEST(CStringRoutines, BoundedCopies)
{
    char buffer[300];
    EXPECT_EQ(strcpylen(buffer, "abcdef", 3), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(strcpylen(buffer, "ab", 5), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(strcpylen(buffer, "ab", 0), 0);
    EXPECT_STREQ(buffer, "");

    EXPECT_EQ(strcpymax(buffer, "abcdef", 4), 4);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(strcpymax(buffer, "ab", 255), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(strcpymax(buffer, Alphabet(290).c_str(), 255), 255);
    EXPECT_EQ(std::string(buffer), Alphabet(255));

    std::strcpy(buffer, "abc");
    EXPECT_EQ(strcatmax(buffer, "defgh", 5), 5);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(strcatmax(buffer, "x", 5), 5);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(strcatmax(buffer, "x", 3), 5);  // already longer: unchanged
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(strcatmax(buffer, "", 10), 5);
    std::strcpy(buffer, "");
    EXPECT_EQ(strcatmax(buffer, Alphabet(290).c_str(), 255), 255);
    EXPECT_EQ(std::string(buffer), Alphabet(255));

    EXPECT_EQ(strcmplen("abcdef", "abcxyz", 3), 0);
    EXPECT_EQ(strcmplen("abcdef", "abcxyz", 4), 1);
    EXPECT_EQ(strcmplen("ab", "ab", 10), 0);
    EXPECT_EQ(strcmplen("ab", "abc", 10), 1);
    EXPECT_EQ(strcmplen("x", "y", 0), 0);
}

TEST(CStringRoutines, Searching)
{
    EXPECT_EQ(strpos("abcabc", 'c', 3), 5);
    EXPECT_EQ(strpos("abcabc", 'c', 0), 2);
    EXPECT_EQ(strpos("abcabc", 'c'), 2);
    EXPECT_EQ(strpos("abcabc", 'z', 0), -1);
    EXPECT_EQ(strpos("abcabc", 'a', 6), -1);
    EXPECT_EQ(strpos("abc", 'a', 100), -1);
    EXPECT_EQ(strpos("abc", 'a', -5), 0);
    EXPECT_EQ(strpos("abc", "c", 5), -1);
    EXPECT_EQ(strpos("abc", "c", 0), 2);
    EXPECT_EQ(strpos("abcabc", "bc", 2), 4);
    EXPECT_EQ(strpos("abcabc", "cb", 0), -1);
    EXPECT_EQ(strpos("abc", "", 1), 1);

    EXPECT_EQ(strcount("a,b,,c", ',', 0), 3);
    EXPECT_EQ(strrpos("a,b,,c", ',', 0), 4);
    EXPECT_EQ(strcount("a,b,,c", ',', 4), 1);
    EXPECT_EQ(strcount("a,b,,c", ',', 5), 0);
    EXPECT_EQ(strrpos("a,b,,c", ',', 5), -1);
    EXPECT_EQ(strcount("a,b,,c", ',', 50), 0);
    EXPECT_EQ(strcount("a,b,,c", ",", 0), 3);
    EXPECT_EQ(strrpos("a,b,,c", ",", 0), 4);
    // Occurrences of a text do not overlap, from the left.
    EXPECT_EQ(strcount("aaaa", "aa", 0), 2);
    EXPECT_EQ(strcount("aaa", "aa", 0), 1);
    EXPECT_EQ(strrpos("aaa", "aa", 0), 0);
    EXPECT_EQ(strrpos("aaaa", "aa", 0), 2);
    EXPECT_EQ(strrpos("aaa", "aa", 1), 1);
    EXPECT_EQ(strcount("abc", "", 0), 0);
    EXPECT_EQ(strrpos("abc", "", 0), -1);
}

TEST(CStringRoutines, Strtok2)
{
    char text[] = "a::b::c";
    EXPECT_STREQ(strtok2(text, "::"), "a");
    EXPECT_STREQ(strtok2(nullptr, "::"), "b");
    EXPECT_STREQ(strtok2(nullptr, "::"), "c");
    EXPECT_EQ(strtok2(nullptr, "::"), nullptr);
    EXPECT_EQ(strtok2(nullptr, "::"), nullptr);
    EXPECT_EQ(strtok2_spot, nullptr);

    char edges[] = "::x::";
    EXPECT_STREQ(strtok2(edges, "::"), "");
    EXPECT_STREQ(strtok2(nullptr, "::"), "x");
    EXPECT_STREQ(strtok2(nullptr, "::"), "");
    EXPECT_EQ(strtok2(nullptr, "::"), nullptr);

    char whole[] = "no delimiter";
    EXPECT_STREQ(strtok2(whole, "::"), "no delimiter");
    EXPECT_EQ(strtok2(nullptr, "::"), nullptr);
    char empty[] = "abc";
    EXPECT_STREQ(strtok2(empty, ""), "abc");
    EXPECT_EQ(strtok2(nullptr, ""), nullptr);

    // A new non-null text restarts the scan.
    char first[] = "1,2,3";
    char second[] = "x,y";
    EXPECT_STREQ(strtok2(first, ","), "1");
    EXPECT_STREQ(strtok2(second, ","), "x");
    EXPECT_STREQ(strtok2(nullptr, ","), "y");
    EXPECT_EQ(strtok2(nullptr, ","), nullptr);
}

// The temporaries are plain 256-byte values.
static_assert(sizeof(Str) == 256 && sizeof(PStr) == 256 && sizeof(SubStr) == 256 && sizeof(JoinPStrs2) == 256);
static_assert(std::is_trivially_copyable_v<Str> && std::is_trivially_copyable_v<PStr>);

// The varargs joins take pointers only: a temporary passed by value through
// "..." or an integer terminator is refused at compile time.
static_assert(std::is_constructible_v<JoinCStrs2, const char*, const char*, std::nullptr_t>);
static_assert(std::is_constructible_v<JoinCStrs2, const char (&)[3], char*, std::nullptr_t>);
static_assert(!std::is_constructible_v<JoinCStrs2, const char*, Str, std::nullptr_t>);
static_assert(!std::is_constructible_v<JoinCStrs2, const char*, const char*, int>);
static_assert(std::is_constructible_v<JoinPStrs2, const unsigned char*, unsigned char*, std::nullptr_t>);
static_assert(!std::is_constructible_v<JoinPStrs2, const unsigned char*, PStr, std::nullptr_t>);
// The formatting constructor takes the eight classic argument types and their kin,
// never a length-prefixed temporary.
static_assert(std::is_constructible_v<Str, const char*, int>);
static_assert(std::is_constructible_v<Str, const char*, double, const char*, unsigned long>);
static_assert(!std::is_constructible_v<Str, const char*, PStr>);

}  // namespace
