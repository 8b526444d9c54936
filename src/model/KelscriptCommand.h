#pragma once
#include "model/Kelscript.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One command cut from a token list: a command keyword with the parameters its grammar takes, or a
// lone value. Checking never rejects: a doubtful parameter gets a value warning, a missing one at the
// end of the text a hint token that says what may come there.
class KelscriptCommand
{
public:
    using Tokens = std::vector<std::shared_ptr<KelscriptToken>>;

    // Builds one command from tokens[index], which must exist, and leaves index on the last token
    // the command took (past the end when it ran out of text).
    KelscriptCommand(const Tokens &tokens, qsizetype &index);

    // Resets the state carried from one command to the next; called before each text is cut.
    static void Initialize();

    // The first token of the text itself, then a copy per filled slot, or a hint token.
    Tokens params;
    bool isScalar = false;
    bool extendsScalarValue = false;

private:
    using Test = bool (*)(const KelscriptToken &);

    void AddParamsForCommand(uint32_t id, const Tokens &tokens, qsizetype &index);
    void InvalidateToken(Kelscript::Token key, qsizetype start);
    static QString NounName(uint32_t id, const QString &suffix);

    // The slot mechanism every block follows.
    static std::shared_ptr<KelscriptToken> NextToken(const Tokens &tokens, qsizetype &index);
    void Append(const std::shared_ptr<KelscriptToken> &copy, bool passes);
    void AppendHint(const QString &hint);
    // Appends the next token with its warning, or the hint when the text has ended (nullptr then).
    std::shared_ptr<KelscriptToken> FillSlot(const Tokens &tokens, qsizetype &index, Test accepts, const QString &hint);

    // The value forms several blocks share.
    static bool IsLevel(const KelscriptToken &token);
    static bool IsCueNumber(const KelscriptToken &token);
    static bool IsPlaybackNumber(const KelscriptToken &token);
    static bool IsChannelNumber(const KelscriptToken &token);

    // Operators, levels, objects, channels and cues.
    void AddLogicalParams(const Tokens &tokens, qsizetype &index);
    void AddAssignParams(const Tokens &tokens, qsizetype &index);
    void AddLevelParams(const Tokens &tokens, qsizetype &index);
    void AddAudioParams(const Tokens &tokens, qsizetype &index);
    void AddObjectParams(uint32_t id, const Tokens &tokens, qsizetype &index);
    void AddChannelParams(const Tokens &tokens, qsizetype &index);
    void AddCueParams(const Tokens &tokens, qsizetype &index);
    void AddComparisonParams(const Tokens &tokens, qsizetype &index);

    // Fade times, value continuations, If and object numbers.
    void AddTimeParams(const Tokens &tokens, qsizetype &index);
    void AddFollowParams(const Tokens &tokens, qsizetype &index);
    void AddRangeParams(const Tokens &tokens, qsizetype &index);
    void AddGroupParams(const Tokens &tokens, qsizetype &index);
    void AddConditionParams(const Tokens &tokens, qsizetype &index);
    void AddInputParams(const Tokens &tokens, qsizetype &index);
    void AddJoinParams(const Tokens &tokens, qsizetype &index);
    void AddLengthParams(const Tokens &tokens, qsizetype &index);
    void AddLinkParams(const Tokens &tokens, qsizetype &index);
    void AddLogParams(const Tokens &tokens, qsizetype &index);
    void AddMacroParams(const Tokens &tokens, qsizetype &index);
    void AddPageParams(const Tokens &tokens, qsizetype &index);
    void AddPlaybackParams(const Tokens &tokens, qsizetype &index);
    void AddPlusParams(const Tokens &tokens, qsizetype &index);
    void AddPresetParams(const Tokens &tokens, qsizetype &index);
    void AddRandomParams(const Tokens &tokens, qsizetype &index);

    // Record and Update.
    void AddRecordParams(uint32_t id, const Tokens &tokens, qsizetype &index);

    // Set to Zone.
    void AddSetParams(const Tokens &tokens, qsizetype &index);
    void AddDivideParams(const Tokens &tokens, qsizetype &index);
    void AddTimecodeParams(const Tokens &tokens, qsizetype &index);
    void AddStackParams(const Tokens &tokens, qsizetype &index);
    void AddStationParams(const Tokens &tokens, qsizetype &index);
    void AddUniverseParams(const Tokens &tokens, qsizetype &index);
    void AddWaitParams(const Tokens &tokens, qsizetype &index);
    void AddWriteParams(const Tokens &tokens, qsizetype &index);
    void AddZoneParams(const Tokens &tokens, qsizetype &index);

    // The last Button, Contact, Indicator, Output or Channel command of the text, for hint wording.
    static thread_local uint32_t mLastObject;
    // Whether the command built just before this one was a lone value.
    static thread_local bool mPreviousScalar;
};
