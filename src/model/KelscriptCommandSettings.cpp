// Parameters of Set, Write, divide and multiply, SMPTE, Stack, Station, Universe, Wait and Zone.
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"

#include "base/Text.h"

namespace {

bool IsValue(const KelscriptToken &t)
{
    return t.IsNumber() || t.IsString();
}

bool IsWordOrString(const KelscriptToken &t)
{
    return t.IsImpliedString();
}

// Built on first use and kept for the life of the program, so the returned reference stays valid.
// Set and Write share it.
const QString &ValueHint()
{
    static const QString hint = QStringLiteral(R"(value|"string")");
    return hint;
}

} // namespace

// The value slot is filled whenever a first token was there, even one that failed its test. If the
// text ends right after Set, only the first hint is added, not both.
void KelscriptCommand::AddSetParams(const Tokens &tokens, qsizetype &index)
{
    if (FillSlot(tokens, index, IsWordOrString, QStringLiteral(R"("string")")))
        FillSlot(tokens, index, IsValue, ValueHint());
}

// Takes numbers only, while Plus after a lone value also takes text. Star gets here only when it
// begins a command: in "Channel *" the channel's slot has already consumed it, in "6 * 2" it
// follows a lone value and multiplies.
void KelscriptCommand::AddDivideParams(const Tokens &tokens, qsizetype &index)
{
    extendsScalarValue = true;
    FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber(); }, QStringLiteral("number"));
}

// The first slot decides whether there is a second: Input asks for a source, a sign for a frame
// count, and the rest end the command. "SMPTE Start" gives two parameters, "SMPTE Input 1" three.
void KelscriptCommand::AddTimecodeParams(const Tokens &tokens, qsizetype &index)
{
    auto first = [](const KelscriptToken &t) {
        if (t.IsString() || t.IsNumber())
            return true;
        switch (t.id()) {
        case Kelscript::Start:
        case Kelscript::Stop:
        case Kelscript::Clear:
        case Kelscript::Plus:
        case Kelscript::Minus:
        case Kelscript::Input:
            return true;
        default:
            return false;
        }
    };
    std::shared_ptr<KelscriptToken> taken =
        FillSlot(tokens, index, first, QStringLiteral(R"(Start|Stop|Clear|"timecode"|frame number|+/-|Input)"));
    if (!taken)
        return;

    switch (taken->id()) {
    case Kelscript::Input:
        FillSlot(
            tokens, index,
            [](const KelscriptToken &t) {
                // The source may be given as a number or by one of two names; another string is
                // kept with a warning.
                if (t.InRange(0, 1, KelscriptToken::ValueType::Plain))
                    return true;
                return t.IsString()
                    && (platform::SameText(t.str, QStringLiteral("Internal"))
                        || platform::SameText(t.str, QStringLiteral("Audio")));
            },
            QStringLiteral(R"(0|1|"Internal"|"Audio")"));
        return;
    case Kelscript::Plus:
    case Kelscript::Minus:
        // The count has no range, only the need to be a number.
        FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber(); }, QStringLiteral("frame number"));
        return;
    default:
        return;
    }
}

// As a command of its own, Stack also passes Clear and a question mark; as a modifier of Record or
// Update it passes only a string.
void KelscriptCommand::AddStackParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.IsString() || t.id() == Kelscript::Clear || t.id() == Kelscript::Question;
        },
        QStringLiteral(R"("stack name"|Clear|?)"));
}

// The range starts at 0, unlike that for universes, and Star is not accepted.
void KelscriptCommand::AddStationParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.InRange(0, 1000, KelscriptToken::ValueType::Plain) || t.id() == Kelscript::Question;
        },
        QStringLiteral("station number|?"));
}

// Accepts 1 to 128, so 0 is kept with a warning; Star passes here as it does for channels.
void KelscriptCommand::AddUniverseParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.InRange(1, 128, KelscriptToken::ValueType::Plain) || t.id() == Kelscript::Star
                || t.id() == Kelscript::Question;
        },
        QStringLiteral("universe number|*|?"));
}

void KelscriptCommand::AddWaitParams(const Tokens &tokens, qsizetype &index)
{
    std::shared_ptr<KelscriptToken> taken = FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.IsNumber() || t.id() == Kelscript::Clear || t.id() == Kelscript::Stop
                || t.id() == Kelscript::Question;
        },
        QStringLiteral("wait time|Clear|Stop|?"));
    // Only Stop takes an id: "Wait Stop 4" is one command of three parameters, while "Wait 4" ends
    // after the time. The pointer is tested first because it is null when the text has ended.
    if (taken && taken->id() == Kelscript::Stop)
        FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber(); }, QStringLiteral("wait id"));
}

// Built like Set, with the same two tests. The port and address forms appear only in the hint and
// are not checked here.
void KelscriptCommand::AddWriteParams(const Tokens &tokens, qsizetype &index)
{
    if (FillSlot(tokens, index, IsWordOrString, QStringLiteral(R"(COM1|COM2|"ip-address"|"ip-address:port")")))
        FillSlot(tokens, index, IsValue, ValueHint());
}

// Follows the same pattern as Stack: the name has to be a string, and an unquoted number gets a
// warning.
void KelscriptCommand::AddZoneParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.IsString() || t.id() == Kelscript::Clear || t.id() == Kelscript::Question;
        },
        QStringLiteral(R"("zone name"|Clear|?)"));
}
