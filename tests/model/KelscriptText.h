#pragma once
// Compact texts of tokens and commands, so that tests read as tables of what the user typed and
// what the console would show.
#include "model/Kelscript.h"
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

namespace kelscripttext {

QString CommandsText(const Kelscript &script);

// One token as a kind letter and its canonical text: K:Cue N:5 S:"abc" A:{1,2} F:2-3 D:1.2 X:(K:Go).
// A warned token ends in "!".
inline QString TokenText(const KelscriptToken &token)
{
    QString text;
    switch (token.type) {
    case KelscriptToken::TokenType::Keyword:
        text = QStringLiteral("K:") + token.ToStr();
        break;
    case KelscriptToken::TokenType::Number:
        text = QStringLiteral("N:") + token.ToStr();
        break;
    case KelscriptToken::TokenType::String:
        text = QStringLiteral("S:") + token.ToStr();
        break;
    case KelscriptToken::TokenType::Array:
        text = QStringLiteral("A:") + token.ToStr();
        break;
    case KelscriptToken::TokenType::FadeTimes:
        text = QStringLiteral("F:") + token.ToStr();
        break;
    case KelscriptToken::TokenType::DottedDecimal:
        text = QStringLiteral("D:") + token.ToStr();
        break;
    case KelscriptToken::TokenType::NestedScript: {
        QStringList inner;
        for (const auto &t : token.nestedScript->tokens)
            inner << TokenText(*t);
        text = QStringLiteral("X:(") + inner.join(QLatin1Char(' ')) + QLatin1Char(')');
        break;
    }
    case KelscriptToken::TokenType::Newline:
        text = QStringLiteral("NL");
        break;
    }
    if (token.valueWarning())
        text += QLatin1Char('!');
    return text;
}

// Every token of the text; the unread rest, when there is one, follows after " ~ ".
inline QString TokensText(const Kelscript &script)
{
    QStringList parts;
    for (const auto &t : script.tokens)
        parts << TokenText(*t);
    QString text = parts.join(QLatin1Char(' '));
    if (!script.unparsedStr.isEmpty())
        text += (text.isEmpty() ? QStringLiteral("~ ") : QStringLiteral(" ~ ")) + script.unparsedStr;
    return text;
}

inline QString TokensText(const QString &text)
{
    return TokensText(Kelscript(text));
}

// One command as the console draws it: canonical texts, hints between "#", "!" after a warned token,
// a nested script by its own commands.
inline QString CommandText(const KelscriptCommand &command)
{
    QStringList parts;
    for (const auto &t : command.params) {
        QString text
            = t->IsNestedScript() ? QLatin1Char('(') + CommandsText(*t->nestedScript) + QLatin1Char(')') : t->ToStr();
        if (t->valueWarning())
            text += QLatin1Char('!');
        parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

// The commands separated by " | ".
inline QString CommandsText(const Kelscript &script)
{
    QStringList parts;
    for (const auto &command : script.GetCommands())
        parts << CommandText(*command);
    return parts.join(QStringLiteral(" | "));
}

inline QString CommandsText(const QString &text)
{
    return CommandsText(Kelscript(text));
}

// A row of a table: what the user typed and the expected TokensText or CommandsText.
struct TextCase {
    const char *text;
    const char *expected;
};

inline void ExpectTokens(std::initializer_list<TextCase> cases)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(TokensText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << "text: " << c.text;
}

inline void ExpectCommands(std::initializer_list<TextCase> cases)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(CommandsText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << "text: " << c.text;
}

} // namespace kelscripttext
