#include "KelscriptText.h"

#include <gtest/gtest.h>

using kelscripttext::TokensText;

namespace {

TEST(Tokenising, Texts)
{
    kelscripttext::ExpectTokens(
        {{"", ""}, {" \t  \t", ""}, {"Cue 1   \t", "K:Cue N:1"}, {"  Cue   1  Go ", "K:Cue N:1 K:Go"},
            // Implied strings after Delete, Load, New, Set and Write.
            {"Load Timers", "K:Load S:Timers"}, {"Load Timers;Cue", "K:Load S:Timers;Cue"},
            {"Load\nCue 1", "K:Load K:Cue N:1"}, {"Set Cue 1", "K:Set S:Cue N:1"},
            {"Set \"my var\" 5", "K:Set S:\"my var\" N:5"}, {"Delete x y", "K:Delete S:x ~ y"}, {"New 5", "K:New S:5"},
            {"Write COM1 \"hi\"", "K:Write S:COM1 S:\"hi\""},
            // A nested script clears the implied string.
            {"Set (Go) x", "K:Set X:(K:Go) ~ x"},
            // Number modes: fade times after Fade and Time, dotted decimals after the objects.
            {"Fade 3 4 Go 5", "K:Fade F:3 F:4 K:Go N:5"}, {"Time 2-5/1", "K:Time F:2-5/1"},
            {"Button 2.1 Off", "K:Button D:2.1 K:Off"},
            {"Contact 1.2.3.4 Indicator 7 Output *.1", "K:Contact D:1.2.3.4 K:Indicator D:7 K:Output D:*.1"},
            // FL does not end a number mode; a keyword does.
            {"Fade FL 2 At 50", "K:Fade K:FL F:2 K:At N:50"}, {"Button 1 Fade 2", "K:Button D:1 K:Fade F:2"},
            // An unknown word ends the mode too, before tokenising stops.
            {"Cue 1 & 2", "K:Cue N:1 ~ & 2"}, {"Go ( Cue 1", "K:Go ~ ( Cue 1"}, {"FL", "K:FL"}, {"fl", "K:FL"},
            {"Fl", "K:FL"}, {"FLASH", "K:FL K:At ~ SH"}, {"'abc", "S:'abc'!"},
            {"Log \"unclosed", "K:Log S:\"unclosed\"!"}});
}

TEST(KelscriptTokeniser, CountsLines)
{
    Kelscript script(QStringLiteral("Cue 1\rGo\n\nStop"));
    ASSERT_EQ(script.tokens.size(), 4u);
    EXPECT_EQ(script.tokens[0]->line, 1);
    EXPECT_EQ(script.tokens[1]->line, 1);
    EXPECT_EQ(script.tokens[2]->line, 2);
    EXPECT_EQ(script.tokens[3]->line, 4);
}

// A carriage return and line feed pair ends one line: a script saved with those still numbers right.
TEST(KelscriptTokeniser, CarriageReturnLineFeedIsOneLineEnd)
{
    Kelscript script(QStringLiteral("Cue 1\r\nGo\r\n\r\nStop"));
    ASSERT_EQ(script.tokens.size(), 4u);
    EXPECT_EQ(script.tokens[2]->line, 2);
    EXPECT_EQ(script.tokens[3]->line, 4);
}

TEST(KelscriptTokeniser, LineBreaksInsideALiteralDoNotCountAsLines)
{
    Kelscript script(QStringLiteral("Go\nLog \"a\nb\nc\" Cue 1\n(Go\nStop) Cue\n2"));
    ASSERT_EQ(script.tokens.size(), 8u) << TokensText(script).toStdString();
    EXPECT_EQ(script.tokens[0]->line, 1); // Go
    EXPECT_EQ(script.tokens[1]->line, 2); // Log
    EXPECT_EQ(script.tokens[2]->line, 2); // the string starts on line 2
    EXPECT_EQ(script.tokens[3]->line, 2); // Cue, after the string's own line breaks
    EXPECT_EQ(script.tokens[4]->line, 2);
    EXPECT_EQ(script.tokens[5]->line, 3); // the nested script
    EXPECT_EQ(script.tokens[6]->line, 3);
    EXPECT_EQ(script.tokens[7]->line, 4);

    // The inner script numbers its own lines from 1.
    const auto &inner = script.tokens[5]->nestedScript->tokens;
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0]->line, 1);
    EXPECT_EQ(inner[1]->line, 2);
}

// A bare word ends at the line end: the next line is a command of its own.
TEST(KelscriptTokeniser, AnImpliedWordEndsAtTheLineEnd)
{
    Kelscript script(QStringLiteral("Load Timers\nGo 5"));
    EXPECT_EQ(TokensText(script), QStringLiteral("K:Load S:Timers K:Go N:5"));
    EXPECT_EQ(script.tokens[2]->line, 2);
}

// The same text reads the same whatever was tokenised before it.
TEST(KelscriptTokeniser, EachTextStartsWithTheNumberModesOff)
{
    Kelscript fade(QStringLiteral("Fade"));
    EXPECT_EQ(TokensText(QStringLiteral("5")), QStringLiteral("N:5"));
    Kelscript button(QStringLiteral("Button"));
    EXPECT_EQ(TokensText(QStringLiteral("1.5")), QStringLiteral("N:1.5"));
}

// Within one text the modes run on through nested scripts, as the command builder expects.
TEST(KelscriptTokeniser, NestedKeywordsSetTheModesOfTheTextAroundThem)
{
    EXPECT_EQ(TokensText(QStringLiteral("Go (Fade) 5")), QStringLiteral("K:Go X:(K:Fade) F:5"));
    EXPECT_EQ(TokensText(QStringLiteral("Fade (Go) 5")), QStringLiteral("K:Fade X:(K:Go) N:5"));
}

TEST(KelscriptTokeniser, KeepsNoLinkToTheText)
{
    QString text = QStringLiteral("Log \"abc\" & rest");
    Kelscript script(text);
    text.fill(QLatin1Char('x'));
    EXPECT_EQ(script.tokens[1]->str, QStringLiteral("abc"));
    EXPECT_EQ(script.unparsedStr, QStringLiteral("& rest"));
}

} // namespace
