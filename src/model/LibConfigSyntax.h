#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include "base/Numbers.h"

// The tokens of the configuration syntax as libconfig 1.5 splits a text: at each place the longest
// token wins, "true" and "false" in any letter case before names, and every byte that starts no
// token is a stray byte, which the reader refuses. Shared by the reader and the typed getters.
namespace LibConfig::Syntax {

enum class TokenKind {
    End,
    Garbage,
    Include,
    Name,
    Boolean,
    Integer,
    Integer64,
    Hex,
    Hex64,
    Float,
    String,
    Equals,
    Comma,
    Semicolon,
    GroupStart,
    GroupEnd,
    ListStart,
    ListEnd,
    ArrayStart,
    ArrayEnd,
};

struct Token {
    TokenKind kind = TokenKind::End;
    const char *begin = nullptr;
    const char *end = nullptr;

    QByteArrayView View() const { return QByteArrayView(begin, end - begin); }
};

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

using platform::HexDigit;

inline bool IsNameChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '*';
}

inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline bool SameAscii(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

class Lexer {
public:
    explicit Lexer(QByteArrayView text) : mStart(text.data()), mPos(text.data()), mEnd(text.data() + text.size()) {}

    // Where a string opened that the text ended in; null when none did. libconfig ends the text
    // there without a word, so whatever it makes of the text before decides.
    const char *UnclosedString() const { return mUnclosed; }

    Token Next()
    {
        while (mPos < mEnd) {
            const char *start = mPos;
            const char c = *start;
            switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
            case '\f':
                ++mPos;
                continue;
            case '#':
                if (!SkipLine())
                    return Single(TokenKind::Garbage);
                continue;
            case '/':
                if (start + 1 < mEnd && start[1] == '/') {
                    if (!SkipLine())
                        return Single(TokenKind::Garbage);
                    continue;
                }
                if (start + 1 < mEnd && start[1] == '*') {
                    const QByteArrayView rest(start + 2, mEnd - (start + 2));
                    const qsizetype at = rest.indexOf(QByteArrayView("*/"));
                    mPos = at < 0 ? mEnd : start + 2 + at + 2;
                    continue;
                }
                return Single(TokenKind::Garbage);
            case '"':
                return StringToken();
            case '=':
            case ':':
                return Single(TokenKind::Equals);
            case ',':
                return Single(TokenKind::Comma);
            case ';':
                return Single(TokenKind::Semicolon);
            case '{':
                return Single(TokenKind::GroupStart);
            case '}':
                return Single(TokenKind::GroupEnd);
            case '(':
                return Single(TokenKind::ListStart);
            case ')':
                return Single(TokenKind::ListEnd);
            case '[':
                return Single(TokenKind::ArrayStart);
            case ']':
                return Single(TokenKind::ArrayEnd);
            case '@':
                if (IsInclude(start))
                    return IncludeToken();
                return Single(TokenKind::Garbage);
            default:
                if (IsLetter(c) || c == '*')
                    return NameToken();
                if (IsDigit(c) || c == '-' || c == '+' || c == '.')
                    return NumberToken();
                return Single(TokenKind::Garbage);
            }
        }
        return Token{TokenKind::End, mEnd, mEnd};
    }

private:
    Token Single(TokenKind kind)
    {
        ++mPos;
        return Token{kind, mPos - 1, mPos};
    }

    // A line comment ends at a line feed; libconfig takes none without one, so a comment on the
    // last line of a text that does not end with a line feed is a stray byte to it.
    bool SkipLine()
    {
        const char *p = mPos;
        while (p < mEnd && *p != '\n')
            ++p;
        if (p == mEnd)
            return false;
        mPos = p;
        return true;
    }

    // "@include" followed by blanks and a quote, with nothing but blanks before it on its line.
    bool IsInclude(const char *at) const
    {
        for (const char *p = at; p > mStart && p[-1] != '\n'; --p)
            if (p[-1] != ' ' && p[-1] != '\t')
                return false;
        const QByteArrayView rest(at, mEnd - at);
        if (!rest.startsWith(QByteArrayView("@include")))
            return false;
        qsizetype i = 8;
        const qsizetype blanksFrom = i;
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t'))
            ++i;
        return i > blanksFrom && i < rest.size() && rest[i] == '"';
    }

    // libconfig reads the file name of an include up to its closing quote; one that never closes
    // ends the text, as an unclosed string does.
    Token IncludeToken()
    {
        const char *start = mPos;
        const char *q = start + 1;
        while (q < mEnd && *q != '"')
            ++q;
        for (++q; q < mEnd; ++q) {
            if (*q == '\\') {
                if (q + 1 < mEnd && (q[1] == '\\' || q[1] == '"'))
                    ++q;
                continue;
            }
            if (*q == '"') {
                mPos = q + 1;
                return Token{TokenKind::Include, start, mPos};
            }
        }
        mUnclosed = start;
        mPos = mEnd;
        return Token{TokenKind::End, mEnd, mEnd};
    }

    Token StringToken()
    {
        const char *start = mPos;
        for (const char *q = start + 1; q < mEnd; ++q) {
            if (*q == '\\') {
                // Whatever follows a backslash cannot close the string.
                ++q;
                continue;
            }
            if (*q == '"') {
                mPos = q + 1;
                return Token{TokenKind::String, start, mPos};
            }
        }
        mUnclosed = start;
        mPos = mEnd;
        return Token{TokenKind::End, mEnd, mEnd};
    }

    Token NameToken()
    {
        const char *start = mPos;
        while (mPos < mEnd && IsNameChar(*mPos))
            ++mPos;
        const QByteArrayView word(start, mPos - start);
        const bool boolean = SameAscii(word, "true") || SameAscii(word, "false");
        return Token{boolean ? TokenKind::Boolean : TokenKind::Name, start, mPos};
    }

    const char *Digits(const char *p) const
    {
        while (p < mEnd && IsDigit(*p))
            ++p;
        return p;
    }

    // [eE][-+]?[0-9]+ at p: past it, or p when there is none.
    const char *Exponent(const char *p) const
    {
        if (p >= mEnd || (*p != 'e' && *p != 'E'))
            return p;
        const char *q = p + 1;
        if (q < mEnd && (*q == '-' || *q == '+'))
            ++q;
        if (q >= mEnd || !IsDigit(*q))
            return p;
        return Digits(q);
    }

    const char *Suffix(const char *p) const
    {
        if (p < mEnd && *p == 'L') {
            ++p;
            if (p < mEnd && *p == 'L')
                ++p;
        }
        return p;
    }

    Token NumberToken()
    {
        const char *start = mPos;
        const char *p = start;
        if (*p == '0' && p + 2 < mEnd && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) {
            p += 2;
            while (p < mEnd && HexDigit(*p) >= 0)
                ++p;
            const char *suffixed = Suffix(p);
            mPos = suffixed;
            return Token{suffixed == p ? TokenKind::Hex : TokenKind::Hex64, start, mPos};
        }
        if (*p == '-' || *p == '+')
            ++p;
        const char *digitsEnd = Digits(p);
        if (digitsEnd < mEnd && *digitsEnd == '.') {
            mPos = Exponent(Digits(digitsEnd + 1));
            return Token{TokenKind::Float, start, mPos};
        }
        if (digitsEnd == p)
            return Single(TokenKind::Garbage);
        const char *exponentEnd = Exponent(digitsEnd);
        if (exponentEnd != digitsEnd) {
            mPos = exponentEnd;
            return Token{TokenKind::Float, start, mPos};
        }
        mPos = Suffix(digitsEnd);
        return Token{mPos == digitsEnd ? TokenKind::Integer : TokenKind::Integer64, start, mPos};
    }

    const char *mStart;
    const char *mPos;
    const char *mEnd;
    const char *mUnclosed = nullptr;
};

// The kind of the single token that text is, or Garbage when text is not exactly one token.
inline TokenKind WholeTokenKind(QByteArrayView text)
{
    Lexer lexer(text);
    const Token token = lexer.Next();
    if (token.begin != text.data() || token.end != text.data() + text.size())
        return TokenKind::Garbage;
    return token.kind;
}

// The stored text of a string holding bytes (no NUL byte among them): every byte that needs it
// escaped, so that it reads back as those bytes.
inline QByteArray EscapeBytes(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 2);
    out.append('"');
    for (char c : bytes) {
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\x0A");
            break;
        case '\r':
            out.append("\\x0D");
            break;
        case '"':
            out.append("\\\"");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            out.append(c);
        }
    }
    out.append('"');
    return out;
}

} // namespace LibConfig::Syntax
