#include "model/LibConfig.h"

#include "model/LibConfigSyntax.h"

#include <string_view>
#include <unordered_set>

// Tokens, the reader and the writer of configuration text. The tree operations on key paths
// and typed values are in LibConfigTree.cpp; the tokens, shared by both, in LibConfigSyntax.h.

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

Config::~Config()
{
    // Children that only this node holds are taken apart here, level after level, instead of each
    // destructor calling the next: a file of thousands of nested lists must not exhaust the stack.
    std::vector<ConfigPtr> pending;
    auto collect = [&pending](std::vector<Value> &values) {
        for (Value &value : values) {
            ConfigPtr node = value.Node();
            value = Value();
            if (node && node.use_count() == 1)
                pending.push_back(std::move(node));
        }
    };
    collect(mList);
    collect(mValues);
    while (!pending.empty()) {
        ConfigPtr node = std::move(pending.back());
        pending.pop_back();
        collect(node->mList);
        collect(node->mValues);
    }
}

namespace {

using namespace Syntax;

QString Quoted(QByteArrayView token)
{
    // Error texts show at most the start of a long token.
    constexpr qsizetype shown = 40;
    QString text = QString::fromUtf8(token.first(std::min(token.size(), shown)));
    if (token.size() > shown)
        text += QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString Describe(const Token &token)
{
    switch (token.kind) {
    case TokenKind::End:
        return QStringLiteral("the end of the text");
    case TokenKind::Garbage:
        if (*token.begin == '#' || *token.begin == '/')
            return QStringLiteral("a comment with no line end after it (or a stray \"/\")");
        if (uchar(*token.begin) < 0x20 || uchar(*token.begin) >= 0x7f)
            return QStringLiteral("the byte 0x%1").arg(uchar(*token.begin), 2, 16, QLatin1Char('0'));
        return Quoted(token.View());
    default:
        return Quoted(token.View());
    }
}

void AppendIndent(QByteArray &out, int64_t level)
{
    if (level > 0)
        out.append(qsizetype(4 * level), ' ');
}

} // namespace

QByteArray GetNextToken(QByteArray &text)
{
    Lexer lexer{QByteArrayView(text)};
    const Token token = lexer.Next();
    if (token.kind == TokenKind::End || token.kind == TokenKind::Garbage || token.kind == TokenKind::Include)
        return {};
    QByteArray result = token.View().toByteArray();
    text.remove(0, token.end - text.constData());
    return result;
}

QByteArray Indent(const QByteArray &text, int64_t level)
{
    QByteArray out;
    AppendIndent(out, level);
    return out + text;
}

// Reads a text by libconfig's grammar, one token at a time, without recursion: each open group, list
// or array is a frame. A node is attached to its parent only when complete, so an error leaves the
// settings read completely before it. The parser stack of libconfig is counted alongside (entries
// as its grammar pushes them) to refuse the nesting it refuses.
class Reader {
public:
    Reader(QByteArrayView text, Config &root) : mText(text), mLexer(text), mRoot(root) {}

    bool Read(Kind bodyKind)
    {
        Frame top;
        top.kind = bodyKind;
        top.base = 1;
        if (bodyKind == Kind::Group) {
            for (const QByteArray &name : mRoot.mNames)
                top.AddName(name);
            top.hasItem = !mRoot.mNames.empty();
            mStack = top.hasItem ? 2 : 1;
        } else {
            // As inside "(": the list's own two entries.
            top.base = 3;
            mStack = 3;
        }
        mFrames.push_back(std::move(top));
        return Run();
    }

    QString error;

private:
    enum class ArrayType { None, Int, Int64, Float, Bool, String };

    struct Frame {
        Kind kind = Kind::Group;
        ConfigPtr node; // null for the root, which is read into mRoot itself
        QByteArray name; // the member this frame's node becomes in a parent group
        int64_t base = 0; // parser entries below this body
        bool hasItem = false;
        bool afterComma = false;
        ArrayType arrayType = ArrayType::None;
        const char *opening = nullptr;
        // Names already in this group, to refuse a second setting of the same name.
        std::vector<std::string_view> names;
        std::unordered_set<std::string_view> nameSet;

        void AddName(QByteArrayView name)
        {
            const std::string_view view(name.data(), size_t(name.size()));
            if (!nameSet.empty()) {
                nameSet.insert(view);
                return;
            }
            names.push_back(view);
            // Past a few dozen members a hash keeps a big group linear.
            if (names.size() > 32) {
                nameSet.insert(names.begin(), names.end());
                names.clear();
            }
        }
        bool HasName(QByteArrayView name) const
        {
            const std::string_view view(name.data(), size_t(name.size()));
            if (!nameSet.empty())
                return nameSet.count(view) != 0;
            for (const std::string_view &known : names)
                if (known == view)
                    return true;
            return false;
        }
    };

    Config &NodeOf(Frame &frame) { return frame.node ? *frame.node : mRoot; }

    bool Fail(const char *at, const QString &why)
    {
        const qsizetype offset = std::clamp<qsizetype>(at - mText.data(), 0, mText.size());
        const qsizetype line = 1 + mText.first(offset).count('\n');
        error = QStringLiteral("Line %1: %2").arg(line).arg(why);
        return false;
    }

    bool Push(int64_t entries, const char *at)
    {
        mStack += entries;
        if (mStack >= MaxParserStack)
            return Fail(at, QStringLiteral("groups, lists and arrays are nested too deeply"));
        return true;
    }

    Token Next()
    {
        if (mHasPeek) {
            mHasPeek = false;
            return mPeek;
        }
        return mLexer.Next();
    }

    void PutBack(const Token &token)
    {
        mPeek = token;
        mHasPeek = true;
    }

    // A token that cannot stand where it is: an include, a stray byte or a misplaced sign.
    bool Unexpected(const Token &token, const QString &where)
    {
        if (token.kind == TokenKind::Include)
            return Fail(token.begin, QStringLiteral("include directives are not supported"));
        if (token.kind == TokenKind::End && mLexer.UnclosedString())
            return Fail(mLexer.UnclosedString(), QStringLiteral("this string is not closed"));
        if (token.kind == TokenKind::End)
            return Fail(mText.end(), QStringLiteral("the text ends %1").arg(where));
        return Fail(token.begin, QStringLiteral("%1 %2").arg(Describe(token), where));
    }

    // The stored text of a scalar value starting with token; strings written one after the other
    // are one value.
    QByteArray ScalarText(const Token &first, bool &isString)
    {
        isString = first.kind == TokenKind::String;
        if (!isString)
            return first.View().toByteArray();
        Token next = mLexer.Next();
        if (next.kind != TokenKind::String) {
            PutBack(next);
            return first.View().toByteArray();
        }
        // Joined strings are stored as one, made again from their bytes: the text of one piece
        // could otherwise run into the next as a new escape ("\x4" "1").
        QByteArray bytes = Config::StringBytes(first.View().toByteArray());
        while (next.kind == TokenKind::String) {
            bytes += Config::StringBytes(next.View().toByteArray());
            next = mLexer.Next();
        }
        PutBack(next);
        ++mPeakExtra;
        return EscapeBytes(bytes);
    }

    static ArrayType TypeOf(TokenKind kind)
    {
        switch (kind) {
        case TokenKind::Integer:
        case TokenKind::Hex:
            return ArrayType::Int;
        case TokenKind::Integer64:
        case TokenKind::Hex64:
            return ArrayType::Int64;
        case TokenKind::Float:
            return ArrayType::Float;
        case TokenKind::Boolean:
            return ArrayType::Bool;
        default:
            return ArrayType::String;
        }
    }

    // Stores a finished value in the innermost frame and reads the terminator of a member.
    bool Store(LibConfig::Value value, const QByteArray &name)
    {
        Frame &frame = mFrames.back();
        Config &node = NodeOf(frame);
        if (frame.kind == Kind::Group) {
            // value then setting_terminator; then the setting reduces.
            if (!Push(1, nullptr))
                return false;
            Token end = Next();
            if (end.kind != TokenKind::Semicolon && end.kind != TokenKind::Comma)
                PutBack(end);
            node.mNames.push_back(name);
            node.mValues.push_back(std::move(value));
            frame.AddName(node.mNames.back());
            mStack -= 5;
            if (!frame.hasItem) {
                frame.hasItem = true;
                mStack += 1; // setting_list
            }
            return true;
        }
        node.mList.push_back(std::move(value));
        // The first value becomes the value list; a later one reduces with the list and its ",".
        if (frame.hasItem)
            mStack -= 2;
        frame.hasItem = true;
        frame.afterComma = false;
        return true;
    }

    bool Open(const Token &token, QByteArray name)
    {
        Frame frame;
        frame.kind = token.kind == TokenKind::GroupStart ? Kind::Group
            : token.kind == TokenKind::ListStart         ? Kind::List
                                                         : Kind::Array;
        frame.node = std::make_shared<Config>(frame.kind);
        frame.name = std::move(name);
        frame.opening = token.begin;
        if (!Push(2, token.begin))
            return false;
        frame.base = mStack;
        mFrames.push_back(std::move(frame));
        return true;
    }

    bool Close(const Token &token)
    {
        Frame frame = std::move(mFrames.back());
        mFrames.pop_back();
        // The optional body reduces to one entry, then the closing sign.
        mStack = frame.base + 1;
        if (!Push(1, token.begin))
            return false;
        mStack = frame.base - 2 + 1; // the whole reduces to one value
        return Store(LibConfig::Value(std::move(frame.node)), frame.name);
    }

    // A value that starts with token, in the innermost frame; name is the member it is for.
    bool ReadValue(const Token &token, const QByteArray &name, bool arrayElement)
    {
        switch (token.kind) {
        case TokenKind::GroupStart:
        case TokenKind::ListStart:
            if (arrayElement)
                return Unexpected(token, QStringLiteral("in an array, which holds only numbers, Booleans or strings"));
            return Open(token, name);
        case TokenKind::ArrayStart:
            if (arrayElement)
                return Unexpected(token, QStringLiteral("in an array, which holds only numbers, Booleans or strings"));
            return Open(token, name);
        case TokenKind::Boolean:
        case TokenKind::Integer:
        case TokenKind::Integer64:
        case TokenKind::Hex:
        case TokenKind::Hex64:
        case TokenKind::Float:
        case TokenKind::String: {
            if (arrayElement) {
                Frame &frame = mFrames.back();
                const ArrayType type = TypeOf(token.kind);
                if (frame.arrayType != ArrayType::None && frame.arrayType != type)
                    return Fail(token.begin, QStringLiteral("%1 is not of the type of the array's first element")
                                                 .arg(Quoted(token.View())));
                frame.arrayType = type;
            }
            bool isString = false;
            mPeakExtra = 0;
            QByteArray text = ScalarText(token, isString);
            if (!Push(1 + mPeakExtra, token.begin))
                return false;
            mStack -= mPeakExtra;
            return Store(LibConfig::Value(std::move(text)), name);
        }
        default:
            return Unexpected(token, name.isNull() ? QStringLiteral("where a value belongs")
                                                   : QStringLiteral("where the value of %1 belongs").arg(Quoted(name)));
        }
    }

    bool GroupStep(Frame &frame)
    {
        const Token token = Next();
        if (token.kind == TokenKind::End) {
            if (!frame.node)
                return mDone = true;
            return mLexer.UnclosedString() ? Unexpected(token, QString())
                                           : Fail(frame.opening, QStringLiteral("this group is not closed"));
        }
        if (token.kind == TokenKind::GroupEnd && frame.node)
            return Close(token);
        if (token.kind != TokenKind::Name)
            return Unexpected(token, QStringLiteral("where a setting's name belongs"));
        const QByteArrayView name = token.View();
        if (frame.HasName(name))
            return Fail(token.begin, QStringLiteral("a second setting named %1 in one group").arg(Quoted(name)));
        if (!Push(3, token.begin))
            return false;
        const Token equals = Next();
        if (equals.kind != TokenKind::Equals)
            return Unexpected(equals, QStringLiteral("where \"=\" belongs after %1").arg(Quoted(name)));
        return ReadValue(Next(), name.toByteArray(), false);
    }

    bool ListStep(Frame &frame)
    {
        const Token token = Next();
        const bool array = frame.kind == Kind::Array;
        const TokenKind closing = array ? TokenKind::ArrayEnd : TokenKind::ListEnd;
        if (token.kind == TokenKind::End && !frame.node && !frame.afterComma)
            return mDone = true;
        if (token.kind == TokenKind::End && mLexer.UnclosedString())
            return Unexpected(token, QString());
        if (token.kind == TokenKind::End)
            return Fail(frame.opening, array ? QStringLiteral("this array is not closed")
                                             : QStringLiteral("this list is not closed"));
        if (token.kind == closing && frame.node && !frame.afterComma)
            return Close(token);
        if (frame.hasItem && !frame.afterComma) {
            if (token.kind != TokenKind::Comma)
                return Unexpected(token, QStringLiteral("where \",\" or the end of the %1 belongs")
                                             .arg(array ? QStringLiteral("array") : QStringLiteral("list")));
            frame.afterComma = true;
            return Push(1, token.begin);
        }
        return ReadValue(token, QByteArray(), array);
    }

    bool Run()
    {
        while (!mDone) {
            Frame &frame = mFrames.back();
            const bool ok = frame.kind == Kind::Group ? GroupStep(frame) : ListStep(frame);
            if (!ok)
                return false;
        }
        return true;
    }

    QByteArrayView mText;
    Lexer mLexer;
    Config &mRoot;
    std::vector<Frame> mFrames;
    Token mPeek;
    bool mHasPeek = false;
    bool mDone = false;
    int64_t mStack = 1;
    int64_t mPeakExtra = 0;
};

bool Config::Read(const QByteArray &text, Kind bodyKind)
{
    Reader reader(QByteArrayView(text), *this);
    const bool ok = reader.Read(bodyKind);
    mReadError = ok ? QString() : reader.error;
    return ok;
}

bool Config::AddDataToConfig(const QByteArray &text)
{
    const bool ok = Read(text, Kind::Group);
    // An empty list or array that is given members is a group from then on, as with a setter.
    if (mList.empty() && !mNames.empty())
        mKind = Kind::Group;
    return ok;
}

bool Config::AddListToConfig(const QByteArray &text)
{
    if (mKind == Kind::Group)
        mKind = Kind::List;
    return Read(text, Kind::List);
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
        // An array is written on one line, as libconfig writes it.
        if (mKind == Kind::Array) {
            AppendIndent(out, level);
            for (size_t i = 0; i < mList.size(); ++i) {
                if (i > 0)
                    out.append(", ");
                WriteValue(out, mList[i], level);
            }
            out.append('\n');
            return;
        }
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
    const Kind kind = node ? node->mKind : Kind::Group;
    if (kind == Kind::Array) {
        out.append('[');
        if (!node->mList.empty()) {
            out.append(' ');
            for (size_t i = 0; i < node->mList.size(); ++i) {
                if (i > 0)
                    out.append(", ");
                WriteValue(out, node->mList[i], level);
            }
            out.append(' ');
        }
        out.append(']');
        return;
    }
    const bool list = kind == Kind::List;
    out.append(list ? "(\n" : "{\n");
    if (node)
        node->WriteBody(out, level + 1);
    AppendIndent(out, level);
    out.append(list ? ')' : '}');
}

} // namespace LibConfig
