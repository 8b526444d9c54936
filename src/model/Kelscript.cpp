/*
 * Cuts a command text into tokens, trying a fixed sequence of readers at the front of the
 * remaining text until it is used up or nothing matches. Each reader that succeeds moves the view
 * past what it took. The last keyword decides how the following numbers are read, and some
 * keywords switch on implied strings; this state makes the order of the readers matter.
 * GetCommands later groups the finished tokens.
 */
#include "model/Kelscript.h"

#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"

// One pair per thread, so texts read on different threads do not disturb each other's number
// modes.
thread_local bool Kelscript::mNextNumberIsFadeTime = false;
thread_local bool Kelscript::mNextNumberIsDottedDecimal = false;

namespace {

// Line ends are not blanks: they have to reach ParseNewline to be counted.
bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView TrimBlanks(QStringView text)
{
    // Text made up of blanks alone moves start up to end, and the result is an empty view.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

} // namespace

Kelscript::Kelscript(const QString &text) : Kelscript(QStringView(text), 0)
{
}

Kelscript::Kelscript(QStringView text, int depth) : mDepth(depth)
{
    // The number modes carry from a nested script into the text around it, but never from one text
    // to the next: the same line must colour the same whatever was drawn before it.
    if (depth == 0) {
        mNextNumberIsFadeTime = false;
        mNextNumberIsDottedDecimal = false;
    }
    Tokenise(text);
}

void Kelscript::Tokenise(QStringView text)
{
    int64_t line = 1;
    while (!text.isEmpty()) {
        std::shared_ptr<KelscriptToken> token = GetNextToken(text);
        // Reached at the end of the text and also at text no reader accepts; in the second case
        // the rest is kept in unparsedStr.
        if (!token)
            break;
        if (token->type == KelscriptToken::TokenType::Newline)
            ++line;
        else
            tokens.push_back(token);
        token->line = line;
    }
    // A number reader that failed on "#" or "$" leaves the blanks after it at the front.
    unparsedStr = TrimBlanks(text).toString();
}

std::shared_ptr<KelscriptToken> Kelscript::GetNextToken(QStringView &text)
{
    text = TrimBlanks(text);
    if (text.isEmpty())
        return nullptr;

    if (ParseNewline(text)) {
        // Implied strings last no longer than the line; a nested script ends them too.
        mImpliedStrings = 0;
        return std::make_shared<KelscriptToken>(NewlineID);
    }

    std::shared_ptr<Kelscript> script;
    if (ParseNestedScript(text, script)) {
        mImpliedStrings = 0;
        return std::make_shared<KelscriptToken>(std::move(script));
    }

    QString str;
    QString quote;
    bool unterminated = false;
    bool isString = mImpliedStrings != 0 ? ParseImpliedString(text, str, quote, unterminated)
                                         : ParseString(text, str, quote, unterminated);
    if (isString) {
        auto token = std::make_shared<KelscriptToken>(str, QString());
        token->strType = quote;
        // A string without its closing quote still becomes a token, marked with a warning, and
        // does not stop the reading.
        token->setValueWarning(unterminated);
        return token;
    }

    QStringList values;
    if (ParseArray(text, values))
        return std::make_shared<KelscriptToken>(std::make_shared<const QStringList>(std::move(values)));

    if (ParseFL(text))
        return std::make_shared<KelscriptToken>(uint32_t(FL));

    // The mode outlasts the number: it holds until the next keyword, so several numbers in a row
    // are read alike. After Button, 1.2 is the parts 1 and 2, not the value 1.2. If the mode's
    // reader fails, the plain number reader is not tried and the text goes on to ParseToken.
    if (mNextNumberIsFadeTime) {
        ResourceExtensions::FadeTimes fadeTimes;
        if (ParseFadeTimes(text, fadeTimes))
            return std::make_shared<KelscriptToken>(fadeTimes);
    } else if (mNextNumberIsDottedDecimal) {
        DottedDecimal dotted;
        if (ParseDottedDecimal(text, dotted))
            return std::make_shared<KelscriptToken>(dotted);
    } else {
        double value = 0;
        int64_t valueType = 0;
        if (ParseNumber(text, value, valueType))
            return std::make_shared<KelscriptToken>(value, KelscriptToken::ValueType(valueType));
    }

    uint32_t id = ParseToken(text);
    // Both modes are set afresh by each keyword, so one that asks for neither turns them off.
    mNextNumberIsFadeTime = id == Fade || id == Time;
    mNextNumberIsDottedDecimal = id == Button || id == Contact || id == Indicator || id == Output;
    // Other keywords leave implied strings as they are; they do not switch them off.
    if (id == Delete || id == Load || id == New || id == Set || id == Write)
        mImpliedStrings = 1;
    if (id == NoMatchID)
        return nullptr;
    return std::make_shared<KelscriptToken>(id);
}

bool Kelscript::ParseNewline(QStringView &text)
{
    // The test for empty text has to come first, since the first character is read right after it.
    if (text.isEmpty() || (text[0] != QLatin1Char('\r') && text[0] != QLatin1Char('\n')))
        return false;
    // A carriage return and line feed pair is one line end, not two.
    qsizetype length = text.startsWith(u"\r\n") ? 2 : 1;
    text = text.mid(length);
    return true;
}

bool Kelscript::ParseFL(QStringView &text)
{
    if (text.size() < 2)
        return false;
    char16_t f = text[0].unicode();
    char16_t l = text[1].unicode();
    if ((f != u'F' && f != u'f') || (l != u'L' && l != u'l'))
        return false;
    text = text.mid(2);
    return true;
}

std::vector<std::shared_ptr<KelscriptCommand>> Kelscript::GetCommands() const
{
    KelscriptCommand::Initialize();
    std::vector<std::shared_ptr<KelscriptCommand>> commands;
    // The index is signed, so an empty token list gives -1 and the loop does not run; an unsigned
    // size minus one would wrap to a huge number.
    const auto last = qsizetype(tokens.size()) - 1;
    for (qsizetype index = 0; index <= last; ++index)
        commands.push_back(std::make_shared<KelscriptCommand>(tokens, index));
    return commands;
}
