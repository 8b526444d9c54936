#include "KelscriptText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kelscripttext::TokensText;

namespace {

TEST(Literals, Numbers)
{
    kelscripttext::ExpectTokens({{"50", "N:50"}, {"50%", "N:50%"}, {"#50", "N:#50"}, {"$1F", "N:$1F"}, {"$1f", "N:$1F"},
        {"2.75", "N:2.75"}, {".5", "N:0.5"}, {".", "N:0"}, {"1.2.3", "N:1.5"}, {"5%%", "N:5% K:%"}, {"#5%", "N:5%"},
        {"$FF%", "N:$FF K:%"},
        // No sign: "-" is the operator.
        {"-5", "K:- N:5"},
        // A "#" or "$" without digits is dropped and reading goes on.
        {"#", ""}, {"#Go", "K:Go"}, {"# Go", "~ Go"}, {"#FLx", "K:FL ~ x"}, {"$G", "K:Go"}, {"%", "K:%"},
        {"5 %", "N:5 K:%"}});
}

// The console draws numbers from their value: a fraction must read as the decimal number typed,
// not as digits times tenths (0.7 would show as 0.7000000000000001).
TEST(Literals, FractionsReadAsTyped)
{
    kelscripttext::ExpectTokens({{"0.7", "N:0.7"}, {"0.3", "N:0.3"}, {"Cue 12.34", "K:Cue N:12.34"},
        {"#0.7", "N:#0.7"}, {"0.7%", "N:0.7%"}, {"{0.7,0.3}", "A:{0.7,0.3}"}, {"Fade 0.7/0.3", "K:Fade F:0.7/0.3"}});
    Kelscript script(QStringLiteral("0.7 .3"));
    ASSERT_EQ(script.tokens.size(), 2u);
    EXPECT_EQ(script.tokens[0]->value, 0.7);
    EXPECT_EQ(script.tokens[1]->value, 0.3);
}

TEST(Literals, Strings)
{
    kelscripttext::ExpectTokens(
        {{"\"abc\"", "S:\"abc\""}, {"'a\\'b'", "S:'a\\'b'"}, {"`v`", "S:`v`"}, {"\"it's\"", "S:\"it's\""},
            {"'abc", "S:'abc'!"}, {"\"ab\\", "S:\"ab\\\"!"}, {"\"a\\\"b\" Go", "S:\"a\\\"b\" K:Go"}, {"\"\"", "S:\"\""},
            {"Set \"a b\" 1", "K:Set S:\"a b\" N:1"}, {"Set 'v' 1", "K:Set S:'v' N:1"}});
}

TEST(Literals, Arrays)
{
    kelscripttext::ExpectTokens({{"{}", "A:{}"}, {"{ }", "A:{}"}, {"{1, 2 ,3}", "A:{1,2,3}"}, {"{1 2 3}", "A:{1,2,3}"},
        {"{50%,#3,$1F,FL}", "A:{50%,#3,$1F,100%}"}, {"{'a','b'}", "A:{'a','b'}"}, {"{1,}", "A:{1}"},
        // Numbers in an array are plain whatever the mode.
        {"Fade {2 3}", "K:Fade A:{2,3}"}, {"Button {1.2}", "K:Button A:{1.2}"}, {"Fade {2-3}", "K:Fade ~ {2-3}"},
        {"{1,,2}", "~ {1,,2}"}, {"{a}", "~ {a}"}, {"{\"s\"}", "~ {\"s\"}"}, {"{1, 2", "~ {1, 2"},
        {"{'abc}", "~ {'abc}"}});
}

TEST(Literals, FadeTimes)
{
    kelscripttext::ExpectTokens({{"Fade 5", "K:Fade F:5"}, {"Fade 2-5", "K:Fade F:2-5"}, {"Fade 5/3", "K:Fade F:5/3"},
        {"Fade 2-5/1-3", "K:Fade F:2-5/1-3"}, {"Fade 2-3-4", "K:Fade F:2-3/3-4"}, {"Fade 5- 2", "K:Fade F:5 K:- N:2"},
        {"Fade 5 / 3", "K:Fade F:5 K:/ N:3"}, {"Fade 5%/FL", "K:Fade F:5/100"}, {"Fade #5", "K:Fade F:5"},
        {"Fade 1.5/0.25", "K:Fade F:1.5/0.25"}, {"Time 3/", "K:Time F:3 K:/"}});
}

TEST(Literals, DottedDecimals)
{
    kelscripttext::ExpectTokens(
        {{"Button 1.2.3.4", "K:Button D:1.2.3.4"}, {"Button 1.2.3.4.5", "K:Button D:1.2.3.4 K:. N:5"},
            {"Button *.1", "K:Button D:*.1"}, {"Button *", "K:Button D:*"}, {"Button 10.*.3", "K:Button D:10.*.3"},
            {"Button 4. 5", "K:Button D:4 K:. N:5"}, {"Button .1", "K:Button K:. N:1"}, {"Button ?", "K:Button K:?"}});
}

TEST(Literals, NestedScripts)
{
    kelscripttext::ExpectTokens(
        {{"(Cue 1)", "X:(K:Cue N:1)"}, {"()", "X:()"}, {"(Go (Stop)) Cue", "X:(K:Go X:(K:Stop)) K:Cue"},
            // Quotes are not looked at: the ")" in the string closes the script.
            {"(Log \"a)x\")", "X:(K:Log S:\"a\"!) ~ x\")"}, {"(Cue 1", "~ (Cue 1"}, {"(Cue (1)", "~ (Cue (1)"}});
}

TEST(KelscriptLiterals, NestedScriptHoldsItsInnerText)
{
    // The inner text is a(b)c: At, a nested Button, Channel.
    EXPECT_EQ(TokensText(QStringLiteral("(a(b)c)")), QStringLiteral("X:(K:At X:(K:Button) K:Channel)"));
}

TEST(KelscriptLiterals, ExactValues)
{
    Kelscript fade(QStringLiteral("Fade 2-5/1-3"));
    const ResourceExtensions::FadeTimes f = fade.tokens[1]->fadeTimes;
    EXPECT_TRUE(ResourceExtensions::FadeTimesEqual(f, ResourceExtensions::FadeTimes{5, 2, 3, 1}));

    Kelscript dotted(QStringLiteral("Button *.1"));
    EXPECT_EQ(dotted.tokens[1]->dottedDecimal, (Kelscript::DottedDecimal{{2147418209, 1, -1, -1}}));

    Kelscript hex(QStringLiteral("$1f"));
    EXPECT_EQ(hex.tokens[0]->value, 31);
    EXPECT_EQ(hex.tokens[0]->valueType, KelscriptToken::ValueType::Hex);

    Kelscript quoted(QStringLiteral("'a\\'b'"));
    EXPECT_EQ(quoted.tokens[0]->str, QStringLiteral("a\\'b"));
    EXPECT_EQ(quoted.tokens[0]->strType, QStringLiteral("'"));
}

// After hundreds of fraction digits the step underflows; the digits must stay a fraction.
TEST(KelscriptLiterals, LongFractionStaysAFraction)
{
    Kelscript script(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("5"));
    ASSERT_EQ(script.tokens.size(), 1u);
    EXPECT_LT(script.tokens[0]->value, 1e-300);
    EXPECT_GE(script.tokens[0]->value, 0);
}

// Parts too long for 64 bits are held at the largest value instead of overflowing.
TEST(KelscriptLiterals, HugeDottedPartsAreHeldAtTheLimit)
{
    Kelscript script(QStringLiteral("Button 99999999999999999999999.1"));
    ASSERT_EQ(script.tokens.size(), 2u);
    EXPECT_EQ(
        script.tokens[1]->dottedDecimal, (Kelscript::DottedDecimal{{std::numeric_limits<int64_t>::max(), 1, -1, -1}}));
}

TEST(KelscriptLiterals, HugeFadeTimesBecomeInfinite)
{
    Kelscript script(QStringLiteral("Fade 1") + QString(60, QLatin1Char('0')));
    ASSERT_EQ(script.tokens.size(), 2u);
    EXPECT_TRUE(std::isinf(script.tokens[1]->fadeTimes.upTime));
}

} // namespace
