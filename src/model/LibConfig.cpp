#include "model/LibConfig.h"

// Tokens, the reader and the writer of configuration text. The tree operations on key paths
// and typed values are in LibConfigTree.cpp.
namespace LibConfig {

QByteArray Value::Text() const
{
    if (const auto *text = std::get_if<QByteArray>(&mData))
        return *text;
    return {};
}

ConfigPtr Value::Node() const
{
    if (const auto *node = std::get_if<ConfigPtr>(&mData))
        return *node;
    return {};
}

namespace {

bool IsLineEnd(char c)
{
    // Files from other sources may carry carriage returns; they end a line like a line feed.
    return c == '\n' || c == '\r';
}

bool IsWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
        || c == '-';
}

enum class TokenKind { None, Comment, String, Word, Equals, Semicolon, Comma, Group, List };

struct Token {
    TokenKind kind = TokenKind::None;
    const char *begin = nullptr;
    const char *end = nullptr;
    // For a group or list block: whether its closing bracket was found.
    bool closed = true;

    QByteArrayView View() const { return QByteArrayView(begin, end - begin); }
    // A block less its brackets; an unclosed block less its opening bracket and its last byte.
    QByteArrayView Inner() const
    {
        const qsizetype size = end - begin;
        return size < 2 ? QByteArrayView() : QByteArrayView(begin + 1, size - 2);
    }
};

// Splits a text into tokens. Every byte that starts no token is passed over. Strings and comments
// follow the libconfig rules, so a bracket, quote or comment marker inside a string is only text.
class Lexer {
public:
    explicit Lexer(QByteArrayView text) : mPos(text.data()), mEnd(text.data() + text.size()) {}

    const char *Position() const { return mPos; }

    Token Next()
    {
        while (mPos < mEnd) {
            const char *start = mPos;
            const char c = *start;
            if (c == '#' || c == '/' || c == '"') {
                if (const char *after = SkipQuoted(start)) {
                    mPos = after;
                    return Token{c == '"' ? TokenKind::String : TokenKind::Comment, start, after};
                }
                ++mPos;
                continue;
            }
            if (IsWordChar(c)) {
                while (mPos < mEnd && IsWordChar(*mPos))
                    ++mPos;
                return Token{TokenKind::Word, start, mPos};
            }
            switch (c) {
            case '=':
            case ':':
                // libconfig itself writes groups as "name : {"; both signs assign.
                return Single(TokenKind::Equals);
            case ';':
                return Single(TokenKind::Semicolon);
            case ',':
                return Single(TokenKind::Comma);
            case '{':
            case '(': {
                bool closed = false;
                mPos = BlockEnd(start, closed);
                return Token{c == '{' ? TokenKind::Group : TokenKind::List, start, mPos, closed};
            }
            default:
                ++mPos;
            }
        }
        return Token{};
    }

private:
    Token Single(TokenKind kind)
    {
        ++mPos;
        return Token{kind, mPos - 1, mPos};
    }

    const char *LineEnd(const char *p) const
    {
        while (p < mEnd && !IsLineEnd(*p))
            ++p;
        return p;
    }

    // One past the closing quote of the string that opens at p, or null when it does not close
    // on its line. A backslash takes the byte after it into the string.
    const char *StringEnd(const char *p)
    {
        // A string that failed to close means no later quote on its line can start one (the escapes
        // pair up the same way from there), so a line of escaped quotes is not scanned again and again.
        if (p < mNoStringBefore)
            return nullptr;
        for (const char *q = p + 1; q < mEnd; ++q) {
            if (IsLineEnd(*q)) {
                mNoStringBefore = q;
                return nullptr;
            }
            if (*q == '\\') {
                if (q + 1 < mEnd && !IsLineEnd(q[1]))
                    ++q;
                continue;
            }
            if (*q == '"')
                return q + 1;
        }
        mNoStringBefore = mEnd;
        return nullptr;
    }

    // One past the "*/" that closes the comment opening at p, or null when there is none.
    const char *BlockCommentEnd(const char *p)
    {
        if (mNoCommentEnd)
            return nullptr;
        const QByteArrayView rest(p + 2, mEnd - (p + 2));
        const qsizetype at = rest.indexOf(QByteArrayView("*/"));
        if (at < 0) {
            mNoCommentEnd = true;
            return nullptr;
        }
        return p + 2 + at + 2;
    }

    // Past the comment or string that starts at p; null when p starts neither.
    const char *SkipQuoted(const char *p)
    {
        if (*p == '"')
            return StringEnd(p);
        if (*p == '#')
            return LineEnd(p);
        if (*p == '/' && p + 1 < mEnd) {
            if (p[1] == '/')
                return LineEnd(p);
            if (p[1] == '*')
                return BlockCommentEnd(p);
        }
        return nullptr;
    }

    // Past the bracket that closes the block opening at p, or the end of the text when none does.
    // Only brackets of the block's own kind count, and none inside strings or comments.
    const char *BlockEnd(const char *p, bool &closed)
    {
        const char open = *p;
        const char close = open == '{' ? '}' : ')';
        int64_t depth = 0;
        const char *q = p + 1;
        while (q < mEnd) {
            const char c = *q;
            if (c == open) {
                ++depth;
            } else if (c == close) {
                if (depth == 0) {
                    closed = true;
                    return q + 1;
                }
                --depth;
            } else if (c == '"' || c == '#' || c == '/') {
                if (const char *after = SkipQuoted(q)) {
                    q = after;
                    continue;
                }
            }
            ++q;
        }
        closed = false;
        return mEnd;
    }

    const char *mPos;
    const char *mEnd;
    const char *mNoStringBefore = nullptr;
    bool mNoCommentEnd = false;
};

QString Quoted(QByteArrayView token)
{
    // Error texts show at most the start of a long token.
    constexpr qsizetype shown = 40;
    QString text = QString::fromUtf8(token.first(std::min(token.size(), shown)));
    if (token.size() > shown)
        text += QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void AppendIndent(QByteArray &out, int64_t level)
{
    if (level > 0)
        out.append(qsizetype(4 * level), ' ');
}

} // namespace

QByteArray GetNextToken(QByteArray &text)
{
    Lexer lexer(text);
    const Token token = lexer.Next();
    if (token.kind == TokenKind::None)
        return {};
    QByteArray result = token.View().toByteArray();
    text.remove(0, lexer.Position() - text.constData());
    return result;
}

QByteArray Indent(const QByteArray &text, int64_t level)
{
    QByteArray out;
    AppendIndent(out, level);
    return out + text;
}

struct Config::ReadState {
    QByteArrayView whole;
    QString error;

    // Keeps the first error only: the place where the text stopped making sense.
    void Fail(const char *at, const QString &why)
    {
        if (!error.isEmpty())
            return;
        const qsizetype offset = std::clamp<qsizetype>(at - whole.data(), 0, whole.size());
        const qsizetype line = 1 + whole.first(offset).count('\n');
        error = QStringLiteral("Line %1: %2").arg(line).arg(why);
    }
};

bool Config::AddDataToConfig(const QByteArray &text)
{
    ReadState state{QByteArrayView(text), {}};
    const bool ok = ReadGroup(state.whole, state, 0);
    mReadError = state.error;
    return ok && state.error.isEmpty();
}

bool Config::AddListToConfig(const QByteArray &text)
{
    ReadState state{QByteArrayView(text), {}};
    const bool ok = ReadList(state.whole, state, 0);
    mReadError = state.error;
    return ok && state.error.isEmpty();
}

bool Config::ReadGroup(QByteArrayView body, ReadState &state, int depth)
{
    if (depth > MaxDepth) {
        state.Fail(body.data(), QStringLiteral("groups and lists nested more than %1 deep").arg(MaxDepth));
        return false;
    }
    Lexer lexer(body);
    for (;;) {
        const Token name = lexer.Next();
        if (name.kind == TokenKind::None)
            return true;
        if (name.kind == TokenKind::Comment)
            continue;
        if (name.kind != TokenKind::Word) {
            state.Fail(name.begin, QStringLiteral("%1 where a setting's name belongs").arg(Quoted(name.View())));
            return false;
        }
        const Token equals = lexer.Next();
        if (equals.kind != TokenKind::Equals) {
            state.Fail(equals.kind == TokenKind::None ? body.end() : equals.begin,
                       QStringLiteral("\"=\" missing after %1").arg(Quoted(name.View())));
            return false;
        }
        const Token token = lexer.Next();
        Value value;
        switch (token.kind) {
        case TokenKind::Group: {
            auto node = std::make_shared<Config>();
            if (!token.closed)
                state.Fail(token.begin, QStringLiteral("the group %1 is not closed").arg(Quoted(name.View())));
            // A group that fails is dropped with everything read into it.
            if (!node->ReadGroup(token.Inner(), state, depth + 1))
                return false;
            value = Value(std::move(node));
            break;
        }
        case TokenKind::List: {
            auto node = std::make_shared<Config>();
            if (!token.closed)
                state.Fail(token.begin, QStringLiteral("the list %1 is not closed").arg(Quoted(name.View())));
            // A list keeps the elements before its error and is stored; the error stays on record.
            node->ReadList(token.Inner(), state, depth + 1);
            value = Value(std::move(node));
            break;
        }
        case TokenKind::Word:
        case TokenKind::String:
            value = Value(token.View().toByteArray());
            break;
        default:
            state.Fail(token.kind == TokenKind::None ? body.end() : token.begin,
                       QStringLiteral("no value after %1 =").arg(Quoted(name.View())));
            return false;
        }
        const Token end = lexer.Next();
        if (end.kind != TokenKind::Semicolon) {
            state.Fail(end.kind == TokenKind::None ? body.end() : end.begin,
                       QStringLiteral("\";\" missing after the value of %1").arg(Quoted(name.View())));
            return false;
        }
        mNames.push_back(name.View().toByteArray());
        mValues.push_back(std::move(value));
    }
}

bool Config::ReadList(QByteArrayView body, ReadState &state, int depth)
{
    if (depth > MaxDepth) {
        state.Fail(body.data(), QStringLiteral("groups and lists nested more than %1 deep").arg(MaxDepth));
        return false;
    }
    Lexer lexer(body);
    bool elementExpected = true;
    bool ok = true;
    for (;;) {
        const Token token = lexer.Next();
        switch (token.kind) {
        case TokenKind::None:
            return ok;
        case TokenKind::Comment:
            // A comment between elements is no element: counting it would shift every index after it.
            break;
        case TokenKind::Group: {
            auto node = std::make_shared<Config>();
            if (!token.closed) {
                state.Fail(token.begin, QStringLiteral("a group in a list is not closed"));
                ok = false;
            }
            if (!node->ReadGroup(token.Inner(), state, depth + 1))
                return false;
            mList.emplace_back(std::move(node));
            elementExpected = false;
            break;
        }
        case TokenKind::List: {
            auto node = std::make_shared<Config>();
            if (!token.closed) {
                state.Fail(token.begin, QStringLiteral("a list in a list is not closed"));
                ok = false;
            }
            if (!node->ReadList(token.Inner(), state, depth + 1))
                ok = false;
            mList.emplace_back(std::move(node));
            elementExpected = false;
            break;
        }
        case TokenKind::Comma:
            // A comma where an element belongs stands for an empty element.
            if (elementExpected)
                mList.emplace_back(std::make_shared<Config>());
            elementExpected = true;
            break;
        case TokenKind::Word:
        case TokenKind::String:
            mList.emplace_back(token.View().toByteArray());
            elementExpected = false;
            break;
        default:
            state.Fail(token.begin, QStringLiteral("%1 in a list").arg(Quoted(token.View())));
            return false;
        }
    }
}

bool Config::IsComment(QByteArrayView token)
{
    return token.startsWith('#') || token.startsWith("//") || token.startsWith("/*");
}

QByteArray Config::StringValue(int64_t level) const
{
    QByteArray out;
    WriteBody(out, level);
    return out;
}

QByteArray Config::VariantStringValue(const Value &value, int64_t level)
{
    QByteArray out;
    WriteValue(out, value, level);
    return out;
}

void Config::WriteBody(QByteArray &out, int64_t level) const
{
    if (IsList()) {
        for (size_t i = 0; i < mList.size(); ++i) {
            AppendIndent(out, level);
            WriteValue(out, mList[i], level);
            if (i + 1 < mList.size())
                out.append(',');
            out.append('\n');
        }
        return;
    }
    for (size_t i = 0; i < mNames.size(); ++i) {
        AppendIndent(out, level);
        out.append(mNames[i]);
        out.append(" = ");
        WriteValue(out, mValues[i], level);
        out.append(";\n");
    }
}

void Config::WriteValue(QByteArray &out, const Value &value, int64_t level)
{
    if (value.IsText()) {
        const QByteArray text = value.Text();
        // An empty setting would leave "name = ;", which no reader takes; an empty string reads
        // through every typed getter as the empty text did.
        out.append(text.isEmpty() ? QByteArrayView("\"\"") : QByteArrayView(text));
        return;
    }
    const ConfigPtr node = value.Node();
    // An empty slot is written as an empty group, which is also what a list reads it back as:
    // a line of nothing, or ", ,", is not valid configuration text.
    const bool list = node && node->IsList();
    out.append(list ? "(\n" : "{\n");
    if (node)
        node->WriteBody(out, level + 1);
    AppendIndent(out, level);
    out.append(list ? ')' : '}');
}

} // namespace LibConfig
