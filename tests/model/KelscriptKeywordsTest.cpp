#include "KelscriptText.h"

#include <gtest/gtest.h>

using kelscripttext::TokensText;

namespace {

TEST(KeywordRecognition, Abbreviations)
{
    kelscripttext::ExpectTokens({{"cue", "K:Cue"}, {"CUE", "K:Cue"}, {"Cu", "K:Cue"}, {"Q", "K:Cue"},
        {"C", "K:Channel"}, {"c", "K:Channel"}, {"Ch", "K:Channel"}, {"chan", "K:Channel"}, {"CHANNEL", "K:Channel"},
        {"ChAnNeL", "K:Channel"}, {"Playbac", "K:Playback"},
        // The completion is optional: what does not continue it starts the next token.
        {"Plx", "K:Playback ~ x"}, {"Cue1", "K:Cue N:1"}, {"Cues", "K:Cue ~ s"},
        // First match in table order, not the longest.
        {"STATUS", "K:Station K:Group ~ S"}, {"Offsets", "K:Offset ~ s"}, {"Onset", "K:On K:Set"}, {"Start", "K:Start"},
        {"Stop", "K:Stop"}, {"St", "~ St"}, {"Zone", "K:Zone"}, {"Zx", "K:Release ~ x"}, {"A", "K:At"},
        {"B", "K:Button"}, {"G", "K:Go"}, {"L", "K:Link"}, {"M", "K:Macro"}, {"O", "K:Output"}, {"P", "K:Playback"},
        {"R", "K:Record"}, {"T", "K:Time"}, {"W", "K:Wait"}, {"U", "K:Group"}, {"D", "~ D"}, {"s", "~ s"},
        {"x", "~ x"}});
}

TEST(KeywordRecognition, Operators)
{
    kelscripttext::ExpectTokens({{"!=", "K:!="}, {"!", "K:Device"}, {"=>", "K:= K:>"}, {"<>", "K:< K:>"},
        {"==", "K:=="}, {">=", "K:>="}, {"<=", "K:<="}, {"++", "K:Next"}, {"+", "K:+"}, {"--", "K:Previous"},
        {"-", "K:-"}, {"@", "K:At"}, {"~;^?/%*", "K:~ K:; K:^ K:? K:/ K:% K:*"},
        // Nothing in the table begins so.
        {"&", "~ &"}, {",", "~ ,"}, {"{", "~ {"}, {"(", "~ ("}});
}

// A letter that folds to a Latin letter under Unicode rules is still no keyword letter.
TEST(KelscriptKeywords, OnlyLatinLettersFold)
{
    EXPECT_EQ(TokensText(QString::fromUtf8("ſet")), QString::fromUtf8("~ ſet"));
    EXPECT_EQ(
        TokensText(QString::fromUtf8("\xE2\x84\xAA") + QStringLiteral("x")), QString::fromUtf8("~ \xE2\x84\xAAx"));
}

TEST(KelscriptKeywords, EveryDisplayWordReadsBackAsItsOwnID)
{
    int words = 0;
    for (uint32_t id = 0x7FFF0000; id <= 0x7FFF0063; ++id) {
        const QString word = Kelscript::KeywordForID(id);
        if (word.startsWith(QLatin1String("{unknown token")))
            continue;
        ++words;
        // Fixture has a word but no typed form; a lone "." reads as the number 0 outside dotted decimals.
        if (id == Kelscript::Fixture || id == Kelscript::Dot)
            continue;
        Kelscript script(word);
        ASSERT_EQ(script.tokens.size(), 1u) << word.toStdString();
        EXPECT_EQ(script.tokens[0]->id(), id) << word.toStdString();
        EXPECT_TRUE(script.unparsedStr.isEmpty()) << word.toStdString();
    }
    EXPECT_EQ(words, 91);
}

TEST(KelscriptKeywords, DisplayWordsOfSpecialIDs)
{
    EXPECT_EQ(Kelscript::KeywordForID(0x7FFF001A), QStringLiteral("Fixture"));
    EXPECT_EQ(Kelscript::KeywordForID(Kelscript::FL), QStringLiteral("FL"));
    EXPECT_EQ(Kelscript::KeywordForID(Kelscript::Assign), QStringLiteral("="));
    EXPECT_EQ(Kelscript::KeywordForID(Kelscript::NewlineID), QStringLiteral("{unknown token 2147422209}"));
    EXPECT_EQ(Kelscript::KeywordForID(Kelscript::NoMatchID), QStringLiteral("{unknown token 2147483646}"));
    EXPECT_EQ(Kelscript::KeywordForID(0x7FFF0003), QStringLiteral("{unknown token 2147418115}"));
    EXPECT_EQ(Kelscript::KeywordForID(0x7FFF0064), QStringLiteral("{unknown token 2147418212}"));
    EXPECT_EQ(Kelscript::KeywordForID(0), QStringLiteral("{unknown token 0}"));
    EXPECT_EQ(Kelscript::KeywordForID(0xFFFFFFFF), QStringLiteral("{unknown token 4294967295}"));
}

// Aliases are displayed with the word of the keyword they stand for.
TEST(KelscriptKeywords, AliasesShowTheirKeywordsWord)
{
    EXPECT_EQ(TokensText(QStringLiteral("Q ! U Z @ ++ --")),
        QStringLiteral("K:Cue K:Device K:Group K:Release K:At K:Next K:Previous"));
}

} // namespace
