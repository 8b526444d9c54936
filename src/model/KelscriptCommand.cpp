/*
 * Cuts one command out of a token list: the constructor takes the token at index and, if it is a
 * keyword, a switch on its id picks the Add...Params method that holds that keyword's grammar.
 * Those methods work mainly through FillSlot, which moves index forward, copies the token there,
 * tests it and appends it, or appends a hint when the list has run out. A failed test only leaves
 * a warning on the copy, and the cutting goes on. Two thread-local values carry context from one
 * command to the next, so commands must be built in text order, after Initialize.
 */
#include "model/KelscriptCommand.h"

#include "model/KelscriptToken.h"

// Zero means that no object command has been built since Initialize. NounName then gives an empty
// string, so hints start without a noun.
thread_local uint32_t KelscriptCommand::mLastObject = 0;
thread_local bool KelscriptCommand::mPreviousScalar = false;

// Resets only the calling thread's copies, so it has to run on the thread that then builds the
// commands.
void KelscriptCommand::Initialize()
{
    mLastObject = 0;
    mPreviousScalar = false;
}

KelscriptCommand::KelscriptCommand(const Tokens &tokens, qsizetype &index)
{
    // at() throws for an index outside the list; a negative one becomes a huge size_t and throws
    // too.
    const std::shared_ptr<KelscriptToken> &first = tokens.at(size_t(index));
    // Nearly every command is a keyword with one or two parameters.
    params.reserve(3);
    if (first->type != KelscriptToken::TokenType::Keyword) {
        params.push_back(first);
        isScalar = true;
        // A lone value leaves index where it is and mLastObject unchanged, so a following Plus,
        // Minus or Greater can see that it continues this value.
        mPreviousScalar = true;
        return;
    }
    const uint32_t id = first->id();
    // These only qualify the object of another command and cannot begin one.
    if (id == Kelscript::Active || id == Kelscript::All || id == Kelscript::Empty || id == Kelscript::Merge
        || id == Kelscript::Selected)
        first->setValueWarning(true);
    params.push_back(first);
    AddParamsForCommand(id, tokens, index);
    // After the grammar, which reads the value this had for the command before.
    mPreviousScalar = false;
}

void KelscriptCommand::AddParamsForCommand(uint32_t id, const Tokens &tokens, qsizetype &index)
{
    switch (id) {
    case Kelscript::And:
    case Kelscript::Or:
        return AddLogicalParams(tokens, index);
    case Kelscript::Assign:
        return AddAssignParams(tokens, index);
    case Kelscript::At:
        return AddLevelParams(tokens, index);
    case Kelscript::Audio:
        return AddAudioParams(tokens, index);
    case Kelscript::Button:
    case Kelscript::Contact:
    case Kelscript::Indicator:
    case Kelscript::Output:
        return AddObjectParams(id, tokens, index);
    case Kelscript::Channel:
        return AddChannelParams(tokens, index);
    case Kelscript::Cue:
        return AddCueParams(tokens, index);
    case Kelscript::Equal:
    case Kelscript::NotEqual:
    case Kelscript::Less:
    case Kelscript::GreaterOrEqual:
    case Kelscript::LessOrEqual:
        return AddComparisonParams(tokens, index);
    case Kelscript::Fade:
    case Kelscript::Time:
        return AddTimeParams(tokens, index);
    case Kelscript::Follow:
        return AddFollowParams(tokens, index);
    // Greater goes with Minus and not with the comparisons above: it passes only a number, and its
    // hint depends on the command before.
    case Kelscript::Greater:
    case Kelscript::Minus:
        return AddRangeParams(tokens, index);
    case Kelscript::Group:
        return AddGroupParams(tokens, index);
    case Kelscript::If:
        return AddConditionParams(tokens, index);
    case Kelscript::Input:
        return AddInputParams(tokens, index);
    case Kelscript::Join:
        return AddJoinParams(tokens, index);
    case Kelscript::Length:
    case Kelscript::Offset:
        return AddLengthParams(tokens, index);
    case Kelscript::Link:
        return AddLinkParams(tokens, index);
    case Kelscript::Log:
        return AddLogParams(tokens, index);
    case Kelscript::Macro:
        return AddMacroParams(tokens, index);
    case Kelscript::Page:
        return AddPageParams(tokens, index);
    case Kelscript::Playback:
        return AddPlaybackParams(tokens, index);
    case Kelscript::Plus:
        return AddPlusParams(tokens, index);
    case Kelscript::Preset:
        return AddPresetParams(tokens, index);
    case Kelscript::Random:
        return AddRandomParams(tokens, index);
    case Kelscript::Record:
    case Kelscript::Update:
        return AddRecordParams(id, tokens, index);
    case Kelscript::Set:
        return AddSetParams(tokens, index);
    case Kelscript::Slash:
    case Kelscript::Star:
        return AddDivideParams(tokens, index);
    case Kelscript::SMPTE:
        return AddTimecodeParams(tokens, index);
    case Kelscript::Stack:
        return AddStackParams(tokens, index);
    case Kelscript::Station:
        return AddStationParams(tokens, index);
    case Kelscript::Universe:
        return AddUniverseParams(tokens, index);
    case Kelscript::Wait:
        return AddWaitParams(tokens, index);
    case Kelscript::Write:
        return AddWriteParams(tokens, index);
    case Kelscript::Zone:
        return AddZoneParams(tokens, index);
    default:
        // Go, Stop, Clear, Then and the other words take no parameters.
        return;
    }
}

// Moves index even when nothing is left, so repeated calls at the end carry it further past the
// list. Callers have to test for index at or beyond the size, not for equality with it.
std::shared_ptr<KelscriptToken> KelscriptCommand::NextToken(const Tokens &tokens, qsizetype &index)
{
    ++index;
    if (index < 0 || index >= qsizetype(tokens.size()))
        return nullptr;
    // A copy lets a slot set its own warning without touching the token in the list.
    return std::make_shared<KelscriptToken>(*tokens[size_t(index)]);
}

void KelscriptCommand::Append(const std::shared_ptr<KelscriptToken> &copy, bool passes)
{
    copy->setValueWarning(!passes);
    params.push_back(copy);
}

void KelscriptCommand::AppendHint(const QString &hint)
{
    params.push_back(std::make_shared<KelscriptToken>(hint, QStringLiteral("#")));
}

// A returned token has been taken, not necessarily accepted: one that fails the test is still
// consumed and cannot begin the next command. Callers that branch on the result therefore check
// its id. The test is a plain function pointer, so a lambda passed here must not capture anything.
std::shared_ptr<KelscriptToken> KelscriptCommand::FillSlot(const Tokens &tokens, qsizetype &index, Test accepts,
                                                           const QString &hint)
{
    std::shared_ptr<KelscriptToken> copy = NextToken(tokens, index);
    if (!copy) {
        AppendHint(hint);
        return nullptr;
    }
    Append(copy, accepts(*copy));
    return copy;
}

// Shared value tests. Each passes its bounds to InRange with the value type that a bare number is
// held against; only levels use Percent.
bool KelscriptCommand::IsLevel(const KelscriptToken &token)
{
    return token.InRange(0, 255, KelscriptToken::ValueType::Percent);
}

bool KelscriptCommand::IsCueNumber(const KelscriptToken &token)
{
    return token.InRange(0, 999999.99, KelscriptToken::ValueType::Plain);
}

bool KelscriptCommand::IsPlaybackNumber(const KelscriptToken &token)
{
    return token.InRange(1, 32, KelscriptToken::ValueType::Plain);
}

bool KelscriptCommand::IsChannelNumber(const KelscriptToken &token)
{
    return token.InRange(1, 16384, KelscriptToken::ValueType::Plain);
}

// Marks a modifier already in params as not taken by the object that came after it. With Record,
// Channel, 5, Cue in params, withdrawing Channel marks entries 1 and 2.
void KelscriptCommand::InvalidateToken(Kelscript::Token key, qsizetype start)
{
    for (size_t i = size_t(std::max<qsizetype>(start, 0)); i < params.size(); ++i) {
        KelscriptToken &token = *params[i];
        if (token.type != KelscriptToken::TokenType::Keyword || token.id() != key)
            continue;
        token.setValueWarning(true);
        // These take a value, which is withdrawn with them.
        const bool takesValue = key == Kelscript::Channel || key == Kelscript::Playback || key == Kelscript::Stack
            || key == Kelscript::Time || key == Kelscript::Zone;
        // The entry after the keyword is its value, or the hint that stands in for a missing one.
        if (takesValue && i + 1 < params.size())
            params[i + 1]->setValueWarning(true);
        return;
    }
}

// Builds the noun for a hint: Channel with a space as suffix gives "channel ", to which the caller
// adds "number". For 0 the suffix is dropped as well, leaving no stray space at the front.
QString KelscriptCommand::NounName(uint32_t id, const QString &suffix)
{
    switch (id) {
    case 0:
        return QString();
    case Kelscript::Button:
        return QStringLiteral("button") + suffix;
    case Kelscript::Channel:
        return QStringLiteral("channel") + suffix;
    case Kelscript::Contact:
        return QStringLiteral("contact") + suffix;
    case Kelscript::Output:
        return QStringLiteral("output") + suffix;
    default:
        return QStringLiteral("unknown") + suffix;
    }
}
