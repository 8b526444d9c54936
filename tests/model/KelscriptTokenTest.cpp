/*
 * Tests single tokens built straight from their constructors, so a failure here points at the
 * token and not at the reader that normally makes it. The first tests follow the state a token
 * carries: its warning, its line and the array or nested script it shares with its copies. The
 * later ones are tables, one row per token, that pin how a token answers range and kind questions
 * and what text it prints. Two small helpers supply the variable and nested-script tokens that
 * several tables need.
 */
#include "KelscriptText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using VT = KelscriptToken::ValueType;

// The single quote passed as the string type is what makes this a variable; the same constructor
// with a double quote gives an ordinary string.
KelscriptToken Variable(const char *name)
{
    return KelscriptToken(QString::fromLatin1(name), QStringLiteral("'"));
}

// Each call reads a new script, so two results never share one; a test of sharing has to copy a
// token.
KelscriptToken Nested()
{
    return KelscriptToken(std::make_shared<Kelscript>(QStringLiteral("Cue 1")));
}

TEST(KelscriptToken, AWarningOnceRaisedStaysRaised)
{
    KelscriptToken token(5.0, VT::Plain);
    EXPECT_FALSE(token.valueWarning());
    token.setValueWarning(false);
    EXPECT_FALSE(token.valueWarning());
    token.setValueWarning(true);
    token.setValueWarning(false);
    EXPECT_TRUE(token.valueWarning());
}

// The warning is taken over at the moment of copying. After that the two are independent, so
// marking a copy leaves the source unmarked.
TEST(KelscriptToken, ACopyCarriesTheWarningButRaisesItsOwn)
{
    KelscriptToken source{uint32_t(Kelscript::Cue)};
    source.line = 3;
    KelscriptToken copy(source);
    copy.setValueWarning(true);
    EXPECT_FALSE(source.valueWarning());
    EXPECT_EQ(copy.line, 3);
    EXPECT_EQ(copy.id(), uint32_t(Kelscript::Cue));

    source.setValueWarning(true);
    KelscriptToken second(source);
    EXPECT_TRUE(second.valueWarning());
}

TEST(KelscriptToken, ACopySharesTheArrayAndTheNestedScript)
{
    KelscriptToken array(std::make_shared<const QStringList>(QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    KelscriptToken arrayCopy(array);
    // Comparing the pointers proves sharing; comparing the lists would also pass for a deep copy.
    EXPECT_EQ(arrayCopy.arrayValues.get(), array.arrayValues.get());

    KelscriptToken nested = Nested();
    KelscriptToken nestedCopy(nested);
    EXPECT_EQ(nestedCopy.nestedScript.get(), nested.nestedScript.get());
}

// Since the ID reads back as 0, a newline has to be recognised by its type, never by comparing
// id() with NewlineID.
TEST(KelscriptToken, NewlineIDMakesANewlineTokenWithoutAKeyword)
{
    KelscriptToken token(Kelscript::NewlineID);
    EXPECT_EQ(token.type, KelscriptToken::TokenType::Newline);
    EXPECT_EQ(token.id(), 0u);
    EXPECT_EQ(token.keyword, 0u);
}

// Even a number token has a list that can be dereferenced, and a token given a null list still
// prints as an empty array.
TEST(KelscriptToken, ANewTokenHoldsAnEmptyArray)
{
    KelscriptToken token(5.0, VT::Plain);
    ASSERT_TRUE(token.arrayValues);
    EXPECT_TRUE(token.arrayValues->isEmpty());
    EXPECT_EQ(KelscriptToken(std::shared_ptr<const QStringList>()).ToStr(), QStringLiteral("{}"));
}

// Both bounds are inclusive, and defaultValueType is the unit a plain number is taken to have.
struct RangeCase {
    KelscriptToken token;
    double minimum;
    double maximum;
    VT defaultValueType;
    bool passes;
};

TEST(KelscriptToken, RangeTest)
{
    // The percent rows fit a scale where 100% is 255: 101 taken as a percentage gives 257.55 and
    // fails, 10% gives 25.5 and lies within 1..32, and 50% gives 127.5, above 100. Variables and
    // nested scripts pass without a number to compare. NaN must fail although it is neither below
    // the minimum nor above the maximum.
    const RangeCase cases[] = {
        {KelscriptToken(100, VT::Plain), 0, 255, VT::Percent, true},
        {KelscriptToken(101, VT::Plain), 0, 255, VT::Percent, false},
        {KelscriptToken(50, VT::Percent), 0, 255, VT::Percent, true},
        {KelscriptToken(300, VT::Hash), 0, 255, VT::Percent, false},
        {KelscriptToken(255, VT::Hex), 0, 255, VT::Percent, true},
        {KelscriptToken(0, VT::Plain), 0, 255, VT::Percent, true},
        {KelscriptToken(QStringLiteral("abc"), QStringLiteral("\"")), 0, 255, VT::Percent, false},
        {Variable("v"), 0, 255, VT::Percent, true},
        {KelscriptToken(QStringLiteral("v"), QStringLiteral("`")), 0, 1, VT::Plain, true},
        {Nested(), 0, 255, VT::Percent, true},
        {KelscriptToken(100, VT::Plain), 0, 100, VT::Plain, true},
        {KelscriptToken(50, VT::Percent), 0, 100, VT::Plain, false},
        {KelscriptToken(10, VT::Percent), 1, 32, VT::Plain, true},
        {KelscriptToken(uint32_t(Kelscript::Question)), 0, 1e9, VT::Plain, false},
        {KelscriptToken(Kelscript::DottedDecimal{{1, -1, -1, -1}}), 0, 1e9, VT::Plain, false},
        {KelscriptToken(std::nan(""), VT::Plain), 0, 1e9, VT::Plain, false},
    };
    for (const RangeCase &c : cases)
        EXPECT_EQ(c.token.InRange(c.minimum, c.maximum, c.defaultValueType), c.passes)
            << c.token.ToStr().toStdString() << " in " << c.minimum << ".." << c.maximum;
}

TEST(KelscriptToken, KindTests)
{
    struct Kinds {
        KelscriptToken token;
        const char *expected; // number string implied array dotted fade variable nested, as 0/1
    };
    // Kinds overlap: a variable answers yes to everything but nested script, and a nested script
    // also counts as number and string. Code about to use a token's value must therefore rule
    // these two out first.
    const Kinds cases[] = {
        {KelscriptToken(5, VT::Plain), "10000000"},
        {KelscriptToken(QStringLiteral("abc"), QStringLiteral("\"")), "01100000"},
        {KelscriptToken(QStringLiteral("Timers"), QString()), "00100000"},
        {KelscriptToken(QStringLiteral("cue number"), QStringLiteral("#")), "00100000"},
        {Variable("v"), "11111110"},
        {Nested(), "11100001"},
        {KelscriptToken(std::make_shared<const QStringList>()), "00010000"},
        {KelscriptToken(Kelscript::DottedDecimal{}), "00001000"},
        {KelscriptToken(ResourceExtensions::FadeTimes{}), "00000100"},
        {KelscriptToken(uint32_t(Kelscript::Go)), "00000000"},
    };
    for (const Kinds &c : cases) {
        const KelscriptToken &t = c.token;
        QString got;
        // The order of these calls must match the digits in the expected strings.
        for (bool b : {t.IsNumber(), t.IsString(), t.IsImpliedString(), t.IsArray(), t.IsDottedDecimal(),
                 t.IsFadeTime(), t.IsVariable(), t.IsNestedScript()})
            got += b ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << t.ToStr().toStdString();
    }
}

TEST(KelscriptToken, CanonicalText)
{
    using FT = ResourceExtensions::FadeTimes;
    using DD = Kelscript::DottedDecimal;
    // Fade times are listed as up time, up delay, down time, down delay, but print delay first:
    // {3, 2, 5, 1} gives 2-3/1-5. Zero delays are dropped, and equal halves print once. In a
    // dotted decimal -1 ends the text, so {1, 2, -1, 5} gives 1.2, yet the first part is printed
    // even when it is -1. The hex row of 2 to the 70th needs more than 64 bits.
    const std::pair<KelscriptToken, const char *> cases[] = {
        {KelscriptToken(uint32_t(Kelscript::At)), "At"},
        {KelscriptToken(uint32_t(Kelscript::FL)), "FL"},
        {KelscriptToken(uint32_t(0x7FFF0044)), "{unknown token 2147418180}"},
        {KelscriptToken(50, VT::Plain), "50"},
        {KelscriptToken(2.75, VT::Plain), "2.75"},
        {KelscriptToken(50, VT::Percent), "50%"},
        {KelscriptToken(50, VT::Hash), "#50"},
        {KelscriptToken(31, VT::Hex), "$1F"},
        {KelscriptToken(0, VT::Hex), "$0"},
        {KelscriptToken(std::ldexp(1.0, 70), VT::Hex), "$400000000000000000"},
        {KelscriptToken(QStringLiteral("abc"), QStringLiteral("\"")), "\"abc\""},
        {KelscriptToken(QStringLiteral("v"), QStringLiteral("'")), "'v'"},
        {KelscriptToken(QStringLiteral("Timers"), QString()), "Timers"},
        {KelscriptToken(QStringLiteral("cue number|?"), QStringLiteral("#")), "#cue number|?#"},
        {KelscriptToken(std::make_shared<const QStringList>()), "{}"},
        {KelscriptToken(std::make_shared<const QStringList>(QStringList{QStringLiteral("1"), QStringLiteral("'a'")})),
            "{1,'a'}"},
        {KelscriptToken(FT{3, 0, 3, 0}), "3"},
        {KelscriptToken(FT{3, 0, 5, 0}), "3/5"},
        {KelscriptToken(FT{3, 2, 3, 0}), "2-3/3"},
        {KelscriptToken(FT{3, 2, 3, 2}), "2-3"},
        {KelscriptToken(FT{3, 2, 5, 1}), "2-3/1-5"},
        {KelscriptToken(FT{0.5f, 0, 0.1f, 0}), "0.5/0.1"},
        {KelscriptToken(DD{{10, 0, Kelscript::Star, -1}}), "10.0.*"},
        {KelscriptToken(DD{{1, 2, -1, 5}}), "1.2"},
        {KelscriptToken(DD{{1, 2, 3, 4}}), "1.2.3.4"},
        {KelscriptToken(DD{{-1, -1, -1, -1}}), "-1"},
        {Nested(), "(Can't ToStr Nested Script Directly)"},
        {KelscriptToken(Kelscript::NewlineID), "\n"},
    };
    for (const auto &[token, text] : cases)
        EXPECT_EQ(token.ToStr(), QString::fromLatin1(text));
}

} // namespace
