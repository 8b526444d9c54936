// Whatever is typed or pasted, reading it ends in a result: no crash, no hang, no read past the text.
#include "KelscriptText.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;
// No clock here: a reader quadratic in the length would take hours on these texts, which the test's
// time-out catches, while any bound on a busy machine under the sanitizers only makes the test flaky.

QStringView TrimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.front() == QLatin1Char(' ') || text.front() == QLatin1Char('\t')))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
        text.chop(1);
    return text;
}

// Draws every command the way the console does, nested scripts included; returns the number of
// commands of the outer text.
size_t DrawAll(const Kelscript &script, int depth = 0)
{
    const auto commands = script.GetCommands();
    for (const auto &command : commands) {
        EXPECT_FALSE(command->params.empty());
        for (const auto &token : command->params) {
            if (token->IsNestedScript())
                DrawAll(*token->nestedScript, depth + 1);
            else
                EXPECT_FALSE(token->ToStr().isNull());
        }
    }
    EXPECT_LE(depth, Kelscript::MaxNesting);
    return commands.size();
}

// Reads the text, checks what every reading must give, and returns the script.
std::unique_ptr<Kelscript> ReadWithin(const QString &text, size_t *commands = nullptr)
{
    auto script = std::make_unique<Kelscript>(text);
    const size_t count = DrawAll(*script);
    if (commands)
        *commands = count;
    // What was not read is the very end of the text.
    EXPECT_TRUE(TrimmedBlanks(text).endsWith(script->unparsedStr));
    for (const auto &token : script->tokens)
        EXPECT_NE(token->type, KelscriptToken::TokenType::Newline);
    return script;
}

TEST(KelscriptRobustness, RandomBinaryBytes)
{
    QRandomGenerator random(20240611);
    QByteArray bytes(kMegabyte, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    ReadWithin(QString::fromLatin1(bytes));
    ReadWithin(QString::fromUtf8(bytes));
    // Each byte a character of its own, so a NUL or a lone surrogate half is just another character.
    QString utf16(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < utf16.size(); ++i)
        utf16[i] = QChar(char16_t(uchar(bytes[2 * i]) | uchar(bytes[2 * i + 1]) << 8));
    ReadWithin(utf16);
}

TEST(KelscriptRobustness, AMegabyteOfCommandsOnOneLine)
{
    const QString unit = QStringLiteral("Channel 1 > 5 At 50 Cue 3 Fade 2-3/4 Record Merge Cue 7 ");
    QString text;
    while (text.size() < kMegabyte)
        text += unit;
    size_t commands = 0;
    auto script = ReadWithin(text, &commands);
    const qsizetype units = text.size() / unit.size();
    EXPECT_EQ(commands, size_t(units * 6));
    EXPECT_TRUE(script->unparsedStr.isEmpty());
    EXPECT_EQ(script->tokens.back()->line, 1);
}

// Runs of one character; some make a token per character, so the runs are shorter than a megabyte.
TEST(KelscriptRobustness, LongRunsOfOneCharacter)
{
    for (const char *c :
        {"(", ")", "{", "}", "\"", "'", "\\", "#", "$", ".", "*", "-", "%", "9", "F", "\r", " ", "\t", "&"}) {
        SCOPED_TRACE(c);
        ReadWithin(QString(64 * 1024, QLatin1Char(*c)));
    }
}

TEST(KelscriptRobustness, UnclosedQuotesAndBrackets)
{
    const QString body = QString(kMegabyte, QLatin1Char('x'));
    auto quoted = ReadWithin(QStringLiteral("Log \"") + body);
    ASSERT_EQ(quoted->tokens.size(), 2u);
    EXPECT_TRUE(quoted->tokens[1]->valueWarning());
    EXPECT_EQ(quoted->tokens[1]->str.size(), kMegabyte);

    auto bracket = ReadWithin(QStringLiteral("Go (Cue 1 ") + body);
    EXPECT_EQ(bracket->tokens.size(), 1u);
    EXPECT_TRUE(bracket->unparsedStr.startsWith(QStringLiteral("(Cue 1")));

    QString array = QStringLiteral("{");
    while (array.size() < kMegabyte)
        array += QStringLiteral("1, 'a', ");
    auto unclosed = ReadWithin(array);
    EXPECT_TRUE(unclosed->tokens.empty());
    EXPECT_EQ(unclosed->unparsedStr.size(), TrimmedBlanks(array).size());
}

// Nesting is followed to a fixed depth; what lies deeper is left unread, not followed down the stack.
TEST(KelscriptRobustness, DeeplyNestedScripts)
{
    const int depth = 200000;
    const QString text = QString(depth, QLatin1Char('(')) + QStringLiteral("Go") + QString(depth, QLatin1Char(')'));
    auto script = ReadWithin(text);
    int levels = 0;
    const Kelscript *level = script.get();
    while (!level->tokens.empty() && level->tokens[0]->IsNestedScript()) {
        level = level->tokens[0]->nestedScript.get();
        ++levels;
    }
    EXPECT_EQ(levels, Kelscript::MaxNesting);
    EXPECT_TRUE(level->unparsedStr.startsWith(QLatin1Char('(')));

    // Nesting within the limit is read all the way down.
    const int shallow = 10;
    auto readable
        = ReadWithin(QString(shallow, QLatin1Char('(')) + QStringLiteral("Go") + QString(shallow, QLatin1Char(')')));
    level = readable.get();
    for (int i = 0; i < shallow; ++i) {
        ASSERT_EQ(level->tokens.size(), 1u);
        level = level->tokens[0]->nestedScript.get();
    }
    EXPECT_EQ(kelscripttext::TokensText(*level), QStringLiteral("K:Go"));
}

TEST(KelscriptRobustness, ManyNestedScriptsSideBySide)
{
    QString text;
    while (text.size() < kMegabyte / 4)
        text += QStringLiteral("If (Cue 1 == (Go)) Then Log \"a(b\" ");
    ReadWithin(text);
}

TEST(KelscriptRobustness, EndlessNumbers)
{
    const QString digits(kMegabyte, QLatin1Char('7'));
    auto plain = ReadWithin(digits);
    ASSERT_EQ(plain->tokens.size(), 1u);
    EXPECT_TRUE(std::isinf(plain->tokens[0]->value));

    auto hex = ReadWithin(QLatin1Char('$') + QString(kMegabyte, QLatin1Char('F')));
    ASSERT_EQ(hex->tokens.size(), 1u);
    EXPECT_FALSE(hex->tokens[0]->ToStr().isEmpty());

    auto dotted = ReadWithin(QStringLiteral("Button ") + digits + QLatin1Char('.') + digits);
    ASSERT_EQ(dotted->tokens.size(), 2u);
    EXPECT_EQ(dotted->tokens[1]->dottedDecimal.parts[1], std::numeric_limits<int64_t>::max());

    auto fade = ReadWithin(QStringLiteral("Fade ") + digits + QLatin1Char('-') + digits);
    ASSERT_EQ(fade->tokens.size(), 2u);
    EXPECT_TRUE(std::isinf(fade->tokens[1]->fadeTimes.upTime));

    auto fraction = ReadWithin(QStringLiteral("0.") + digits);
    ASSERT_EQ(fraction->tokens.size(), 1u);
    EXPECT_LT(fraction->tokens[0]->value, 1);
}

TEST(KelscriptRobustness, ManyLines)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("Cue %1\r\n").arg(i % 1000);
    auto script = ReadWithin(text);
    ASSERT_EQ(script->tokens.size(), 40000u);
    EXPECT_EQ(script->tokens.back()->line, 20000);
}

// Short texts made of the characters that matter to the readers, in every order chance gives.
TEST(KelscriptRobustness, RandomShortTexts)
{
    const QString alphabet = QStringLiteral("(){}'\"`\\#$%*.,-+/=<>!@;?&\r\n\t  0123456789 "
                                            "ACDEFGILMNOPQRSTUWZacdeflmopqrstuxyz");
    QRandomGenerator random(7);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        const int length = random.bounded(1, 80);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(int(alphabet.size()))];
        Kelscript script(text);
        DrawAll(script);
        ASSERT_TRUE(TrimmedBlanks(text).endsWith(script.unparsedStr)) << text.toStdString();
        // Every command starts at the token after the last one the previous command took.
        const auto commands = script.GetCommands();
        size_t next = 0;
        for (const auto &command : commands) {
            ASSERT_LT(next, script.tokens.size()) << text.toStdString();
            EXPECT_EQ(command->params[0].get(), script.tokens[next].get()) << text.toStdString();
            size_t taken = 0;
            for (const auto &p : command->params)
                taken += p->strType == QLatin1String("#") ? 0 : 1;
            next += taken;
        }
        EXPECT_EQ(next, script.tokens.size()) << text.toStdString();
    }
}

} // namespace
