#include <gtest/gtest.h>

#include "core/URLEncoding.h"

using namespace URLEncoding;

TEST(URLEncoding, EncodeString)
{
    const std::pair<QString, QString> cases[] = {
        {"a b&c/d", "a+b%26c%2Fd"},
        {"\n", "%0A"},
        {"it's", "it%27s"},
        {"k=v", "k%3Dv"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"GO 1.5", "GO+1.5"},
        {QString::fromUtf8("\u00e9"), "%E9"},
        {"+%", "%2B%25"},
        {"", ""},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(URLEncodeString(text), expected) << text.toStdString();
}

TEST(URLEncoding, EncodePath)
{
    const std::pair<QString, QString> cases[] = {
        {"/shows/My Show/1.cue", "/shows/My%20Show/1.cue"},
        {"/shows/Bob's/", "/shows/Bob's/"},
        {"a&b=c+d", "a%26b%3Dc%2Bd"},
        {QString::fromUtf8("/caf\u00e9/"), "/caf%E9/"},
        {"100%", "100%25"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(URLEncodePath(text), expected) << text.toStdString();
}

TEST(URLEncoding, Decode)
{
    const std::pair<QString, QString> cases[] = {
        {"a+b%2Fc", "a b/c"},
        {"%e9", QString::fromUtf8("\u00e9")},
        {"%E9", QString::fromUtf8("\u00e9")},
        {"/shows/My%20Show/", "/shows/My Show/"},
        {"plain", "plain"},
        {"%zz", QString(QChar(0))},
        {"a%", QStringLiteral("a") + QChar(0)},
        {"%4", QString(QChar(4))},
        {"%4z", QString(QChar(4))},
        {"%2", QString(QChar(2))},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(URLDecode(text), expected) << text.toStdString();
}

// A server that names its files in UTF-8 lists them so; a device sends one escape a character.
TEST(URLEncoding, RunsOfEscapesThatAreUtf8ReadAsUtf8AndAllOthersOneByOne)
{
    const struct {
        const char *text;
        const char *expected; // UTF-8
    } cases[] = {
        {"caf%C3%A9", "caf\xc3\xa9"},
        {"caf%c3%a9", "caf\xc3\xa9"},
        {"%C2%80%C2%A0%C3%BF", "\xc2\x80\xc2\xa0\xc3\xbf"},
        {"%C3%9Cber%20%C3%A9t%C3%A9", "\xc3\x9c" "ber \xc3\xa9t\xc3\xa9"},
        // The bytes of "Ã©", itself in UTF-8: two characters, not the e acute their escapes would be
        // read one at a time.
        {"%C3%83%C2%A9", "\xc3\x83\xc2\xa9"},
        // One escape a character, as a device sends "é", "ÿ" and "Ã©".
        {"caf%E9", "caf\xc3\xa9"},
        {"%FF%E9x", "\xc3\xbf\xc3\xa9x"},
        {"%C3%A9%E9", "\xc3\xa9\xc3\xa9"},
        {"%C3%E9", "\xc3\x83\xc3\xa9"},
        // A lead without its continuation, a continuation without its lead, an overlong form, a
        // surrogate and a code above U+10FFFF: each escape one character.
        {"%C3", "\xc3\x83"},
        {"%C3x", "\xc3\x83x"},
        {"%C3%2F", "\xc3\x83/"},
        {"%A9%C3", "\xc2\xa9\xc3\x83"},
        {"%C0%AF", "\xc3\x80\xc2\xaf"},
        {"%C1%BF", "\xc3\x81\xc2\xbf"},
        {"%ED%A0%80", "\xc3\xad\xc2\xa0\xc2\x80"},
        {"%F4%90%80%80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
        {"%F5%80%80%80", "\xc3\xb5\xc2\x80\xc2\x80\xc2\x80"},
        // A run cut short by a "+".
        {"%C3+%A9", "\xc3\x83 \xc2\xa9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(URLDecode(QString::fromLatin1(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// The program still spells a character of 128 to 255 as one escape, and reads it back.
TEST(URLEncoding, TheProgramsOwnEscapesOfLatin1ComeBack)
{
    const QString text = QString::fromUtf8("/shows/Caf\xc3\xa9\xe2\x82\xac \xc3\x9c" "ber \xc3\xbf\xc2\xa0/");
    EXPECT_EQ(URLEncodePath(text), "/shows/Caf%E9%E2%82%AC%20%DCber%20%FF%A0/");
    EXPECT_EQ(URLDecode(URLEncodePath(text)), text);
    EXPECT_EQ(URLDecode(URLEncodeString(text)), text);
}

TEST(URLEncoding, CharactersAbove255TravelAsUtf8AndComeBack)
{
    const QString euro = QString::fromUtf8("\u20ac");
    EXPECT_EQ(URLEncodeString(euro), "%E2%82%AC");
    EXPECT_EQ(URLEncodePath(euro), "%E2%82%AC");
    EXPECT_EQ(URLDecode("%E2%82%AC"), euro);
    EXPECT_EQ(URLDecode("%e2%82%ac"), euro);

    const QString texts[] = {
        QString::fromUtf8("/shows/Sh\u00f6w \u20ac \u0100\u07ff\u0800\uffee/1.cue"),
        QString::fromUtf8("Fade \U0001F3AD & 'stage' = 100% + \u00e9\u00ff"),
        QString::fromUtf8("\u3053\u3093\u306b\u3061\u306f"),
        // The replacement character that damaged UTF-8 leaves in a name.
        QString::fromUtf8("caf\xc3 \xd1\x0e.cue"),
    };
    for (const QString &text : texts) {
        EXPECT_EQ(URLDecode(URLEncodeString(text)), text) << text.toStdString();
        EXPECT_EQ(URLDecode(URLEncodePath(text)), text) << text.toStdString();
    }
}

TEST(URLEncoding, BrokenUtf8EscapesDecodeByteByByte)
{
    // A lead byte without its continuation, or an overlong form, is read one escape at a time.
    EXPECT_EQ(URLDecode("%E2%82"), QString::fromUtf8("\u00e2") + QChar(0x82));
    EXPECT_EQ(URLDecode("%E2x"), QString::fromUtf8("\u00e2x"));
    EXPECT_EQ(URLDecode("%E0%80%80"), QString(QChar(0xE0)) + QChar(0x80) + QChar(0x80));
}
