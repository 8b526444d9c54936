// Parameters of Record and Update: modifiers, then an object word and its number, or Stop.
#include "model/KelscriptCommand.h"
#include "model/KelscriptToken.h"

#include <span>

namespace {

// Modifiers to be marked when the object turns out to be a cue. Those not listed, such as Stack or
// Merge, stay as they are. The lists below work the same way for the other objects.
constexpr Kelscript::Token kCueWithdraws[] = {Kelscript::Channel, Kelscript::Time, Kelscript::Zone};
constexpr Kelscript::Token kPresetWithdraws[] = {Kelscript::Channel, Kelscript::Stack, Kelscript::Time};
constexpr Kelscript::Token kStreamWithdraws[] = {Kelscript::Active, Kelscript::All,      Kelscript::Empty,
                                                 Kelscript::Input,  Kelscript::Merge,    Kelscript::Playback,
                                                 Kelscript::Selected};
// Group and Stop take no modifier but Zone.
constexpr Kelscript::Token kGroupWithdraws[] = {Kelscript::Active,   Kelscript::All,      Kelscript::Channel,
                                                Kelscript::Empty,    Kelscript::Input,    Kelscript::Merge,
                                                Kelscript::Playback, Kelscript::Selected, Kelscript::Stack,
                                                Kelscript::Time};

// The spans point at constants with static storage, so they stay valid after the return. An
// unknown object gives an empty span, and the loop over it does nothing.
std::span<const Kelscript::Token> WithdrawnBy(uint32_t objectID)
{
    switch (objectID) {
    case Kelscript::Cue:
        return kCueWithdraws;
    case Kelscript::Preset:
        return kPresetWithdraws;
    case Kelscript::Stream:
        return kStreamWithdraws;
    case Kelscript::Group:
    case Kelscript::Stop:
        return kGroupWithdraws;
    default:
        return {};
    }
}

bool IsPresetNumber(const KelscriptToken &t)
{
    return t.InRange(1, 999, KelscriptToken::ValueType::Plain);
}

bool IsGroupNumber(const KelscriptToken &t)
{
    return t.InRange(0, 99999, KelscriptToken::ValueType::Plain);
}

bool IsTextValue(const KelscriptToken &t)
{
    return t.IsString();
}

// The tokeniser reads the number after Time as a fade time; a single plain time is still a number.
bool IsRecordTime(const KelscriptToken &t)
{
    // Checked first, so fadeTimes is read only for a token that is not a number.
    if (t.IsNumber())
        return true;
    const ResourceExtensions::FadeTimes &f = t.fadeTimes;
    // Up and down times of 3 with no delays pass as one plain time; 3 up and 5 down, or any delay,
    // fail.
    return t.type == KelscriptToken::TokenType::FadeTimes && f.upDelay == 0 && f.downDelay == 0
        && f.upTime == f.downTime;
}

} // namespace

// Reads modifiers in any order until an object word, Stop or the end of the text. Modifiers come
// before the object, so whether they fit is known only afterwards, and they are marked in a second
// pass. "Record Channel 5 Cue 2" keeps all five tokens, with warnings on Channel and 5, because a
// cue does not take a trigger channel.
void KelscriptCommand::AddRecordParams(uint32_t id, const Tokens &tokens, qsizetype &index)
{
    const bool isRecord = id == Kelscript::Record;
    const QString objectHint = isRecord
        ? QStringLiteral("Cue|Preset|Stop|Stream|Group [Active|All|Channel|Empty|Input|Merge|Playback|Selected|Stack|Time|Zone]")
        : QStringLiteral("Cue|Preset|Group [Active|All|Empty|Input|Merge|Playback|Selected|Stack|Zone]");

    std::shared_ptr<KelscriptToken> object;
    // Every pass takes a token or returns at the end of the text, so the loop ends even when
    // modifiers are repeated. If Time is the last token, FillSlot moves index one past the list
    // and the next pass moves it one further, leaving two hints in params.
    while (!object) {
        std::shared_ptr<KelscriptToken> taken = NextToken(tokens, index);
        if (!taken) {
            AppendHint(objectHint);
            return;
        }
        switch (taken->id()) {
        case Kelscript::Active:
        case Kelscript::All:
        case Kelscript::Empty:
        case Kelscript::Input:
        case Kelscript::Merge:
        case Kelscript::Selected:
            // These stand alone, without a value, so the loop goes straight on to the next token.
            params.push_back(taken);
            break;
        case Kelscript::Channel:
        case Kelscript::Playback:
        case Kelscript::Stack:
        case Kelscript::Time:
        case Kelscript::Zone: {
            params.push_back(taken);
            // Each modifier with a value picks its test and hint here, and one FillSlot call below
            // serves them all. The tests are narrower than those of the commands with the same
            // names: Stack and Zone take only a string here, not Clear or a question mark.
            Test test = nullptr;
            QString hint;
            switch (taken->id()) {
            case Kelscript::Channel:
                test = IsChannelNumber;
                hint = QStringLiteral("trigger-channel number");
                break;
            case Kelscript::Playback:
                test = IsPlaybackNumber;
                hint = QStringLiteral("playback number");
                break;
            case Kelscript::Stack:
                test = IsTextValue;
                hint = QStringLiteral(R"("stack name")");
                break;
            case Kelscript::Zone:
                test = IsTextValue;
                hint = QStringLiteral(R"("zone name")");
                break;
            // Only Time gets here, as the outer case admits just these five words.
            default:
                test = IsRecordTime;
                hint = QStringLiteral("record time");
                break;
            }
            // A missing value does not end the command: the loop goes on and adds the object hint too.
            FillSlot(tokens, index, test, hint);
            break;
        }
        case Kelscript::Stop:
            // Stop uses the group list, so a Zone given before it keeps its state. It takes no
            // number and ends the command.
            for (Kelscript::Token modifier : WithdrawnBy(Kelscript::Stop))
                InvalidateToken(modifier, 0);
            params.push_back(taken);
            return;
        default:
            // Any token that is not a modifier becomes the object, whether or not it is an object
            // word; the check after the loop decides on its warning.
            object = taken;
            break;
        }
    }

    const uint32_t objectID = object->id();
    // Stream is an object for Record only. "Update Stream 3" puts a warning on Stream, but still
    // withdraws the stream's modifiers and tests 3 as a cue number.
    const bool accepted = objectID == Kelscript::Cue || objectID == Kelscript::Preset || objectID == Kelscript::Group
        || (isRecord && objectID == Kelscript::Stream);
    Append(object, accepted);

    // Modifiers this object does not take are withdrawn.
    for (Kelscript::Token modifier : WithdrawnBy(objectID))
        InvalidateToken(modifier, 0);

    switch (objectID) {
    // The number after Stream is held to the same range as a cue number.
    case Kelscript::Cue:
    case Kelscript::Stream:
        FillSlot(tokens, index, IsCueNumber, QStringLiteral("cue number"));
        return;
    case Kelscript::Preset:
        FillSlot(tokens, index, IsPresetNumber, QStringLiteral("preset number"));
        return;
    case Kelscript::Group:
        FillSlot(tokens, index, IsGroupNumber, QStringLiteral("group number"));
        return;
    default:
        // Not an object word: whatever follows is taken untested, and nothing hints at it.
        if (std::shared_ptr<KelscriptToken> next = NextToken(tokens, index))
            params.push_back(next);
        return;
    }
}
