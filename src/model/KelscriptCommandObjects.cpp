// Parameters of the logical and comparison operators, levels, Audio, objects, channels and cues.
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"

// The last object changes only the hint, not the test. After a Channel command the hint reads
// "channel number", yet a string still passes.
void KelscriptCommand::AddLogicalParams(const Tokens &tokens, qsizetype &index)
{
    const QString hint = mLastObject != 0 ? NounName(mLastObject, QStringLiteral(" ")) + QStringLiteral("number")
                                          : QStringLiteral(R"(value|"string")");
    FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber() || t.IsString(); }, hint);
}

void KelscriptCommand::AddAssignParams(const Tokens &tokens, qsizetype &index)
{
    // Set before the slot is filled, so the command counts as extending a value even when its own
    // value is missing.
    extendsScalarValue = true;
    FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsNumber() || t.IsString() || t.IsArray(); },
             QStringLiteral("value"));
}

// Fills one slot, and a second one only after a sign, Cue or Playback. "At Plus 10" gives three
// parameters and "At 50" gives two.
void KelscriptCommand::AddLevelParams(const Tokens &tokens, qsizetype &index)
{
    auto levelOrSource = [](const KelscriptToken &t) {
        // Direct levels and arrays are settled first; the ids below are the words that may stand
        // in place of a level.
        if (IsLevel(t) || t.IsArray())
            return true;
        switch (t.id()) {
        case Kelscript::Plus:
        case Kelscript::Minus:
        case Kelscript::Question:
        case Kelscript::Cue:
        case Kelscript::Input:
        case Kelscript::Page:
        case Kelscript::Playback:
        case Kelscript::Output:
        case Kelscript::FL:
            return true;
        default:
            return false;
        }
    };
    const QString hint = NounName(mLastObject, QStringLiteral(" "))
        + QStringLiteral("value|{array}|+/-|Cue|Input|Page|Playback|Output|?");
    std::shared_ptr<KelscriptToken> level = FillSlot(tokens, index, levelOrSource, hint);
    // The text ended and the hint is in place; there is no token whose id could be read.
    if (!level)
        return;

    switch (level->id()) {
    case Kelscript::Plus:
    case Kelscript::Minus:
        // A relative amount: plain numbers count as 0..255 here, not as percent.
        FillSlot(tokens, index,
                 [](const KelscriptToken &t) { return t.InRange(0, 255, KelscriptToken::ValueType::Plain); },
                 QStringLiteral("value"));
        return;
    case Kelscript::Cue:
        FillSlot(tokens, index, IsCueNumber, QStringLiteral("cue number"));
        return;
    case Kelscript::Playback:
        FillSlot(tokens, index, IsPlaybackNumber, QStringLiteral("playback number"));
        return;
    // Other tokens, including one that failed the test, finish the command here, and the token
    // after them begins the next one.
    default:
        return;
    }
}

void KelscriptCommand::AddAudioParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index, [](const KelscriptToken &t) { return t.IsString() || t.id() == Kelscript::Stop; },
             QStringLiteral(R"("filename"|Stop)"));
}

void KelscriptCommand::AddObjectParams(uint32_t id, const Tokens &tokens, qsizetype &index)
{
    // Must come before the slot is filled, since the hint names this object. The value stays for
    // later commands: after a Button command, an And at the end of the text hints "button number".
    mLastObject = id;
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return t.IsDottedDecimal() || t.id() == Kelscript::Star || t.id() == Kelscript::Question;
        },
        QLatin1Char('(') + NounName(mLastObject, QStringLiteral(" ")) + QStringLiteral("number|*|?"));
}

void KelscriptCommand::AddChannelParams(const Tokens &tokens, qsizetype &index)
{
    // Channel has its own method because it takes a number from 1 to 16384 where the other objects
    // take a dotted decimal, but it is remembered in the same way.
    mLastObject = Kelscript::Channel;
    FillSlot(
        tokens, index,
        [](const KelscriptToken &t) {
            return IsChannelNumber(t) || t.id() == Kelscript::Star || t.id() == Kelscript::Question;
        },
        QStringLiteral("channel number|*|?"));
}

// Does not touch mLastObject, so after "Channel 5 Cue 2" a later hint still speaks of channels.
void KelscriptCommand::AddCueParams(const Tokens &tokens, qsizetype &index)
{
    FillSlot(tokens, index, [](const KelscriptToken &t) { return IsCueNumber(t) || t.id() == Kelscript::Question; },
             QStringLiteral("cue number|?"));
}

void KelscriptCommand::AddComparisonParams(const Tokens &tokens, qsizetype &index)
{
    extendsScalarValue = true;
    // Any token passes, keywords included, so a comparison puts no warning on its operand; only
    // the end of the text makes a difference, by adding the hint.
    FillSlot(tokens, index, [](const KelscriptToken &) { return true; }, QStringLiteral("value"));
}
