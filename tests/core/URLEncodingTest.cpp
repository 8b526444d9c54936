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
        // Escapes spelling a character 128 to 255 in UTF-8 stay single bytes, as the devices send them.
        {"%C3%A9", QString::fromUtf8("\u00c3\u00a9")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(URLDecode(text), expected) << text.toStdString();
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
