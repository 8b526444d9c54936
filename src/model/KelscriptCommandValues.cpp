// Parameters of fade times, value continuations, If and the numbered show objects.
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"

namespace {

// The two words that many slots below accept beside their own values, kept as helpers so that the
// tests stay short.
bool IsQuestion(const KelscriptToken &t)
{
    return t.id() == Kelscript::Question;
}

bool IsClear(const KelscriptToken &t)
{
    return t.id() == Kelscript::Clear;
}

} // namespace

// Accepts both a number and a fade time, since the tokeniser may already have turned the text
// after Time into the latter.
void KelscriptCommand::AddTimeParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber() || t.IsFadeTime() || IsQuestion(t); },
             QStringLiteral("fade time|?"));
}

void KelscriptCommand::AddFollowParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber() || IsClear(t) || IsQuestion(t); },
             QStringLiteral("follow time|Clear|?"));
}

// Serves Greater and Minus. The command before changes only the hint: after the lone value 8 it
// reads "value", after "Channel 5" it reads "channel value". A number is needed either way, so a
// string gets a warning.
void KelscriptCommand::AddRangeParams(const Tokens &tokens, qsizetype &index)
{
    extendsScalarValue = true;
    // After a lone value the operator continues that value; otherwise it names more of the object.
    const QString hint = mPreviousScalar ? QStringLiteral("value")
                                         : NounName(mLastObject, QStringLiteral(" ")) + QStringLiteral("value");
    FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber(); }, hint);
}

// The same range of 0 to 99999 is tested for a group after Record or Update, so a change to one
// has to be made in the other.
void KelscriptCommand::AddGroupParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index,
             [](const KelscriptToken &t) { return t.InRange(0, 99999, KelscriptToken::ValueType::Plain); },
             QStringLiteral("group number"));
}

// Takes the expression and then looks one token ahead for Then. An expression that fails its test
// still counts as taken, so the look ahead happens after it too.
void KelscriptCommand::AddConditionParams(const Tokens &tokens, qsizetype &index)
{
    if (!FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNestedScript(); },
                  QStringLiteral("(expression)")))
        return;
    // FillSlot has left index on the expression, the last token sure to belong to this command.
    const qsizetype condition = index;
    std::shared_ptr<KelscriptToken> next = NextToken(tokens, index);
    if (!next) {
        AppendHint(QStringLiteral("Then|statement(s)"));
        return;
    }
    if (next->id() == Kelscript::Then) {
        // Then is part of the If command, so it does not begin a command of its own.
        params.push_back(next);
        return;
    }
    // Not Then: the token begins the next command.
    index = condition;
}

void KelscriptCommand::AddInputParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.id() == Kelscript::Enable || t.id() == Kelscript::Disable || IsQuestion(t);
        },
        QStringLiteral("Enable|Disable|?"));
}

// Zero passes as a join number, although playback numbers, which also end at 32, start at 1.
void KelscriptCommand::AddJoinParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.InRange(0, 32, KelscriptToken::ValueType::Plain) || IsClear(t) || IsQuestion(t);
        },
        QStringLiteral("join number|Clear|?"));
}

// Serves Length and Offset alike; any number passes, with no range test.
void KelscriptCommand::AddLengthParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber() || IsQuestion(t); },
             QStringLiteral("time|?"));
}

// Uses the shared cue test, so a change to the cue range reaches Link together with Cue, At and
// Record.
void KelscriptCommand::AddLinkParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index, [](const KelscriptToken &t) { return IsCueNumber(t) || IsClear(t) || IsQuestion(t); },
             QStringLiteral("cue number|Clear|?"));
}

// The hint is only wording; the test decides, and it also passes Clear, Reset and a question mark.
void KelscriptCommand::AddLogParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.IsString() || t.IsNumber() || IsClear(t) || t.id() == Kelscript::Reset || IsQuestion(t);
        },
        QStringLiteral(R"("string"|value)"));
}

// Macro numbers start at 1, so 0 gets a warning here though it is a valid group number.
void KelscriptCommand::AddMacroParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index,
             [](const KelscriptToken &t) { return t.InRange(1, 99999, KelscriptToken::ValueType::Plain); },
             QStringLiteral("macro number"));
}

void KelscriptCommand::AddPageParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.InRange(0, 32767, KelscriptToken::ValueType::Plain) || t.id() == Kelscript::Star
                || IsQuestion(t);
        },
        QStringLiteral("page number|*|?"));
}

// Star and the question mark are allowed only here; after At or Record, where the same number test
// is used, they get a warning.
void KelscriptCommand::AddPlaybackParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) { return IsPlaybackNumber(t) || t.id() == Kelscript::Star || IsQuestion(t); },
        QStringLiteral("playback number|*|?"));
}

void KelscriptCommand::AddPlusParams(const Tokens &tokens, qsizetype &index)
{
    extendsScalarValue = true;
    // This still describes the command before, because the constructor clears the flag only after
    // the grammar has run. Two texts can thus be joined with Plus, but in "Channel 5 Plus" the 5
    // belongs to Channel, so the flag is false, a string gets a warning and the hint reads
    // "channel number".
    if (mPreviousScalar) {
        // Continues a lone value, which may be a text.
        FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber() || t.IsString(); },
                 QStringLiteral(R"(value|"string")"));
    } else {
        FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber(); },
                 NounName(mLastObject, QStringLiteral(" ")) + QStringLiteral("number"));
    }
}

// The same bounds, 1 to 999, are used for a preset after Record or Update and have to be kept in
// step.
void KelscriptCommand::AddPresetParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index,
             [](const KelscriptToken &t) { return t.InRange(1, 999, KelscriptToken::ValueType::Plain); },
             QStringLiteral("preset number"));
}

void KelscriptCommand::AddRandomParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            if (t.IsNumber())
                return true;
            // The array is looked at only once IsArray has passed. {1, 10} is accepted, {1, 5, 10}
            // gets a warning; the elements themselves are not checked.
            return t.IsArray() && t.arrayValues->size() == 2;
        },
        QStringLiteral("number|{2-element array}"));
}
