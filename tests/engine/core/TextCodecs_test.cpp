#include "engine/core/TextCodecs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// --- hexadecimal ------------------------------------------------------------

TEST(Hex, DigitsOfAByteAndBack)
{
    EXPECT_EQ(charToHex(0x3C), UInt16('3' << 8 | 'C'));
    EXPECT_EQ(charToHex(0x00), UInt16('0' << 8 | '0'));
    EXPECT_EQ(charToHex(0xFF), UInt16('F' << 8 | 'F'));
    EXPECT_EQ(hexToChar(UInt16('f' << 8 | 'F')), 255);
    EXPECT_EQ(hexToChar(UInt16('3' << 8 | 'c')), 0x3C);
    // Letters beyond f count on (g is 16), other characters their own code; mod 256.
    EXPECT_EQ(hexToChar(UInt16('0' << 8 | 'g')), 16);
    EXPECT_EQ(hexToChar(UInt16('0' << 8 | '#')), '#');
    for (int c = 0; c < 256; ++c) ASSERT_EQ(hexToChar(charToHex(UInt8(c))), c);
}

TEST(Hex, StringsBothWays)
{
    const char bytes[] = {'\x01', '\xAB', 'z'};
    char digits[16];
    EXPECT_EQ(stringToHex(bytes, 3, digits), 6);
    EXPECT_STREQ(digits, "01AB7A");
    char back[8] = {};
    EXPECT_EQ(hexToString(digits, 6, back), 3);
    EXPECT_EQ(std::memcmp(back, bytes, 3), 0);
    // An odd digit at the end is left over.
    std::memset(back, 0x55, sizeof back);
    EXPECT_EQ(hexToString("414", 3, back), 1);
    EXPECT_EQ(back[0], 'A');
    EXPECT_EQ(back[1], 0x55);
}

// --- URL escapes --------------------------------------------------------------

TEST(Url, EncodeEscapesAllButWordCharacters)
{
    char out[64];
    EXPECT_EQ(urlencode("a b&c", out, -1, -1), 5);
    EXPECT_STREQ(out, "a%20b%26c");
    EXPECT_EQ(urlencode("A-z_09~", out, -1, -1), 7);
    EXPECT_STREQ(out, "A-z_09%7E");
    // A length counts bytes, zero bytes too.
    EXPECT_EQ(urlencode("a\0b", out, 3, -1), 3);
    EXPECT_STREQ(out, "a%00b");
}

TEST(Url, EncodeStopsBeforeTheLimit)
{
    char out[16];
    std::memset(out, 0x7F, sizeof out);
    EXPECT_EQ(urlencode("a b&c", out, -1, 4), 2);
    EXPECT_STREQ(out, "a%20");
    EXPECT_EQ(out[5], 0x7F);  // only max + 1 bytes touched
    // An escape that does not fit whole is not begun.
    EXPECT_EQ(urlencode("a b", out, -1, 3), 1);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(urlencode("ab", out, -1, 0), 0);
    EXPECT_STREQ(out, "");
}

TEST(Url, Decode)
{
    struct Case {
        const char* in;
        const char* out;
        int consumed;
    } cases[] = {
        {"a+b%41", "a bA", 6},
        {"%4a%4A", "JJ", 6},
        {"x%4", "x\x04", 3},  // one digit after '%'
        {"x%", "x", 1},       // a '%' at the very end ends it, unconsumed
        {"100%25", "100%", 6},
    };
    for (const Case& c : cases) {
        char out[32];
        EXPECT_EQ(urldecode(c.in, out, -1, -1), c.consumed) << c.in;
        EXPECT_STREQ(out, c.out) << c.in;
    }
    char out[8];
    EXPECT_EQ(urldecode("abcdef", out, -1, 3), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(urldecode("ab%41", out, 4, -1), 4);  // the escape is cut by n: one digit
    EXPECT_STREQ(out, "ab\x04");
}

// --- backslash escapes --------------------------------------------------------

TEST(Slashes, AddAndStripAreInverse)
{
    const char src[] = "it's \"q\" \\ \0end";
    int n = int(sizeof src) - 1;
    char escaped[64];
    int len = addslashes(src, escaped, n, -1);
    EXPECT_STREQ(escaped, "it\\'s \\\"q\\\" \\\\ \\0end");
    EXPECT_EQ(len, int(std::strlen(escaped)));
    char back[64];
    EXPECT_EQ(stripslashes(escaped, back, -1), n);
    EXPECT_EQ(std::memcmp(back, src, std::size_t(n)), 0);
}

TEST(Slashes, LimitsAndEnds)
{
    char out[16];
    EXPECT_EQ(addslashes("ab'", out, -1, 3), 2);  // the pair does not fit
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(stripslashes("ab\\", out, -1), 2);  // a trailing backslash ends the copy
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(stripslashes("\\x\\\\yz", out, 3), 3);
    EXPECT_STREQ(out, "x\\y");
}

// --- Base64 ---------------------------------------------------------------------

TEST(Base64, StandardEncodingWithPadding)
{
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""},       {"f", "Zg=="},       {"fo", "Zm8="},           {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        char text[32];
        int n = int(std::strlen(c.bytes));
        EXPECT_EQ(base64_encode(c.bytes, text, n, -1), int(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
        char back[32] = {};
        EXPECT_EQ(base64_decode(text, back, -1, -1), n) << c.text;
        EXPECT_EQ(std::string(back, std::size_t(n)), c.bytes);
    }
    // The whole alphabet, '+' and '/' included.
    const unsigned char all[] = {0x00, 0x10, 0x83, 0x10, 0x51, 0x87, 0x20, 0x92, 0x8B, 0x30, 0xD3, 0x8F,
                                 0x41, 0x14, 0x93, 0x51, 0x55, 0x97, 0x61, 0x96, 0x9B, 0x71, 0xD7, 0x9F,
                                 0x82, 0x18, 0xA3, 0x92, 0x59, 0xA7, 0xA2, 0x9A, 0xAB, 0xB2, 0xDB, 0xAF,
                                 0xC3, 0x1C, 0xB3, 0xD3, 0x5D, 0xB7, 0xE3, 0x9E, 0xBB, 0xF3, 0xDF, 0xBF};
    char text[80];
    EXPECT_EQ(base64_encode(all, text, int(sizeof all), -1), 64);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

TEST(Base64, EveryByteValueRoundTrips)
{
    std::vector<unsigned char> bytes(256 * 3 + 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = UInt8(i * 7 + i / 256);
    for (int n : {0, 1, 2, 3, 255, 256, int(bytes.size())}) {
        std::vector<char> text(base64_encodeSizeNeeded(UInt32(n)) + 1);
        int len = base64_encode(bytes.data(), text.data(), n, -1);
        ASSERT_EQ(len, (n + 2) / 3 * 4);
        ASSERT_LE(UInt32(len) + 1, base64_encodeSizeNeeded(UInt32(n)) + (n == 0));
        std::vector<unsigned char> back(base64_decodeSizeNeeded(UInt32(len)) + 1);
        ASSERT_EQ(base64_decode(text.data(), back.data(), len, -1), n);
        EXPECT_EQ(std::memcmp(back.data(), bytes.data(), std::size_t(n)), 0);
    }
}

TEST(Base64, SizeHelpers)
{
    EXPECT_EQ(base64_encodeSizeNeeded(0), 0u);
    EXPECT_EQ(base64_encodeSizeNeeded(3), 9u);
    EXPECT_EQ(base64_encodeSizeNeeded(100), 138u);
    EXPECT_EQ(base64_encodeSizeNeeded(0x7FFFFFFF), 2863311534u);  // no 32-bit wrap
    EXPECT_EQ(base64_decodeSizeNeeded(0), 0u);
    EXPECT_EQ(base64_decodeSizeNeeded(4), 6u);
    EXPECT_EQ(base64_decodeSizeNeeded(0xFFFFFFFF), 3221225474u);
    EXPECT_TRUE(is_base64('+'));
    EXPECT_TRUE(is_base64('z'));
    EXPECT_FALSE(is_base64('='));
    EXPECT_FALSE(is_base64(0xC4));
}

TEST(Base64, EncodeRefusesALimitTooSmall)
{
    char text[16];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(base64_encode("abc", text, 3, 3), -1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(base64_encode("abc", text, 3, 4), 4);
    EXPECT_STREQ(text, "YWJj");
    EXPECT_EQ(base64_encode("abcd", text, -1, -1), 8);  // n from the C string
}

TEST(Base64, DecodeStopsAtTheFirstForeignCharacter)
{
    unsigned char out[16];
    EXPECT_EQ(base64_decode("TWFu\nTWFu", out, -1, -1), 3);
    EXPECT_EQ(std::memcmp(out, "Man", 3), 0);
    EXPECT_EQ(base64_decode("TWFuTWFu", out, 6, -1), 4);  // n ends it: 4 + a group of 2
    EXPECT_EQ(base64_decode("T", out, -1, -1), 0);        // one character is no byte
    EXPECT_EQ(base64_decode("TW=FuTWFu", out, -1, -1), 1);
}

TEST(Base64, DecodeStopsAtTheLimitKeepingWhatItWrote)
{
    unsigned char out[8];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(base64_decode("TWFuTWFu", out, -1, 4), -1);
    EXPECT_EQ(std::memcmp(out, "ManM", 4), 0);
    EXPECT_EQ(out[4], 0xEE);
    EXPECT_EQ(base64_decode("TWE=", out, -1, 1), -1);
    EXPECT_EQ(base64_decode("TWE=", out, -1, 2), 2);
}

// --- parsers ----------------------------------------------------------------------

TEST(Parsers, ParseUrlSplitsAllParts)
{
    char url[] = "s://u:p@h:80/d/f?x=1#t";
    char *scheme, *host, *port, *user, *password, *path, *query, *fragment;
    EXPECT_EQ(ParseUrl(url, &scheme, &host, &port, &user, &password, &path, &query, &fragment), 1);
    EXPECT_STREQ(scheme, "s");
    EXPECT_STREQ(user, "u");
    EXPECT_STREQ(password, "p");
    EXPECT_STREQ(host, "h");
    EXPECT_STREQ(port, "80");
    EXPECT_STREQ(path, "d/f");
    EXPECT_STREQ(query, "x=1");
    EXPECT_STREQ(fragment, "t");
}

TEST(Parsers, ParseUrlAbsentPartsAreNull)
{
    char bare[] = "host.example/index";
    char *scheme, *host, *port, *user, *password, *path, *query, *fragment;
    ParseUrl(bare, &scheme, &host, &port, &user, &password, &path, &query, &fragment);
    EXPECT_EQ(scheme, nullptr);
    EXPECT_EQ(user, nullptr);
    EXPECT_EQ(password, nullptr);
    EXPECT_EQ(port, nullptr);
    EXPECT_STREQ(host, "host.example");
    EXPECT_STREQ(path, "index");
    EXPECT_EQ(query, nullptr);
    EXPECT_EQ(fragment, nullptr);

    char noPath[] = "http://user@site";
    ParseUrl(noPath, &scheme, &host, nullptr, &user, &password, &path, nullptr, nullptr);
    EXPECT_STREQ(scheme, "http");
    EXPECT_STREQ(user, "user");
    EXPECT_EQ(password, nullptr);
    EXPECT_STREQ(host, "site");
    EXPECT_EQ(path, nullptr);

    EXPECT_EQ(ParseUrl(nullptr, &scheme, &host, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(scheme, nullptr);
}

TEST(Parsers, FindTagsWalksOpeningTags)
{
    char text[] = "x</a><b c=1>one<i>two<broken";
    char* after = nullptr;
    char* tag = FindTags(text, &after);
    EXPECT_STREQ(tag, "b c=1");
    EXPECT_STREQ(after, "one");
    tag = FindTags(nullptr, &after);  // continues the scan
    EXPECT_STREQ(tag, "i");
    EXPECT_STREQ(after, "two");
    EXPECT_EQ(FindTags(nullptr, &after), nullptr);
}

TEST(Parsers, ParseNumIsStrict)
{
    struct Case {
        const char* text;
        SInt32 value;
        unsigned char ok;
    } cases[] = {
        {"007", 7, 1},           {"12a", 0, 0},    {"-5", -5, 1},   {" +\t\r\n042", 42, 1},
        {"-007", -7, 1},         {"--5", 0, 0},    {"5 ", 0, 0},    {"", 0, 1},
        {"99999999999", 0x7FFFFFFF, 1}, {"-2147483648", SInt32(0x80000000), 1},
    };
    for (const Case& c : cases) {
        unsigned char ok = 9;
        EXPECT_EQ(ParseNum(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_EQ(ParseNum("12", nullptr), 12);
}

}  // namespace
