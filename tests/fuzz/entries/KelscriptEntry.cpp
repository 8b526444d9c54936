#include "FuzzEntries.h"
#include "model/Kelscript.h"
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"

namespace FuzzEntries {

namespace {

QStringView TrimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.front() == QLatin1Char(' ') || text.front() == QLatin1Char('\t')))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
        text.chop(1);
    return text;
}

// Cuts and draws every command as the console does, nested scripts included.
bool DrawAll(const Kelscript &script, int depth)
{
    if (depth > Kelscript::MaxNesting)
        return false;
    for (const auto &command : script.GetCommands()) {
        if (command->params.empty())
            return false;
        for (const auto &token : command->params) {
            if (token->IsNestedScript()) {
                if (!DrawAll(*token->nestedScript, depth + 1))
                    return false;
            } else if (token->ToStr().isNull()) {
                return false;
            }
            token->InRange(0, 255, KelscriptToken::ValueType::Plain);
        }
    }
    return true;
}

bool Read(const QString &text)
{
    const Kelscript script(text);
    for (const auto &token : script.tokens) {
        if (token->type == KelscriptToken::TokenType::Newline)
            return false;
        Kelscript::KeywordForID(token->keyword);
    }
    // What was not read is the very end of the text.
    return TrimmedBlanks(text).endsWith(script.unparsedStr) && DrawAll(script, 0);
}

} // namespace

// A command-language text as typed, pasted or loaded from a show.
bool KelscriptText(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    if (!Read(QString::fromUtf8(bytes)))
        return false;
    // Each byte pair one character, so lone surrogate halves and NULs come through too.
    QString utf16(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < utf16.size(); ++i)
        utf16[i] = QChar(char16_t(uchar(bytes[2 * i]) | uchar(bytes[2 * i + 1]) << 8));
    return Read(utf16);
}

QList<QByteArray> KelscriptTextSeeds()
{
    return {
        "Channel 1 > 5 + 7 At 50 3 = 4",
        "All Cue Go",
        "Button 1 And Cue Go",
        "If (Channel 1 == 5) Then Cue 1",
        "Go Playback 2; Fade 1.5/2.5 Cue 3.1",
        "Record Cue 4 \"Name\" Channel 1>20 At FL",
        "Set Zone 2 [1, 2, 3] Universe 1.2.* $1F #40 50%",
        "Macro 3 {Channel 1 At 0\nWait 2\n}\nLog \"unclosed",
        "Station 1 Indicator 2 On\r\nTimecode 01:02:03.04 Stack 1 Start",
    };
}

} // namespace FuzzEntries
