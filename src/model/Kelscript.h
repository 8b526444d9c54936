#pragma once
#include "model/ResourceExtensions.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class KelscriptCommand;
class KelscriptToken;

// One command-language text, cut into line-numbered tokens. The language is only described here,
// never run: the device always receives the text exactly as the user typed it.
class Kelscript
{
public:
    // Keyword and operator ids. The gaps in the numbering are ids the device does not use.
    enum Token : uint32_t {
        Active = 0x7FFF0000,
        All = 0x7FFF0001,
        And = 0x7FFF0002,
        Assign = 0x7FFF0004, // "="
        At = 0x7FFF0005,
        Audio = 0x7FFF0006,
        Bootloader = 0x7FFF0007,
        Break = 0x7FFF0008,
        Button = 0x7FFF0009,
        Caret = 0x7FFF000A, // "^"
        Channel = 0x7FFF000B,
        Clear = 0x7FFF000C,
        Contact = 0x7FFF000D,
        Cue = 0x7FFF000E,
        Delete = 0x7FFF000F,
        Device = 0x7FFF0010,
        Disable = 0x7FFF0011,
        Do = 0x7FFF0012,
        Empty = 0x7FFF0013,
        Else = 0x7FFF0014,
        Enable = 0x7FFF0015,
        Endif = 0x7FFF0016,
        Equal = 0x7FFF0017, // "=="
        Factory = 0x7FFF0018,
        Fade = 0x7FFF0019,
        Fixture = 0x7FFF001A,
        Follow = 0x7FFF001B,
        Go = 0x7FFF001C,
        GreaterOrEqual = 0x7FFF001D, // ">="
        Greater = 0x7FFF001E, // ">"
        Group = 0x7FFF001F,
        If = 0x7FFF0020,
        Indicator = 0x7FFF0021,
        Input = 0x7FFF0022,
        Tilde = 0x7FFF0023, // "~"
        Join = 0x7FFF0024,
        Length = 0x7FFF0025,
        LessOrEqual = 0x7FFF0026, // "<="
        Less = 0x7FFF0027, // "<"
        Link = 0x7FFF0028,
        Lock = 0x7FFF0029,
        Load = 0x7FFF002A,
        Log = 0x7FFF002B,
        Merge = 0x7FFF002C,
        Macro = 0x7FFF002D,
        Minus = 0x7FFF002E, // "-"
        New = 0x7FFF002F,
        Next = 0x7FFF0030,
        NotEqual = 0x7FFF0031, // "!="
        Offset = 0x7FFF0032,
        Off = 0x7FFF0033,
        On = 0x7FFF0034,
        Or = 0x7FFF0035,
        Output = 0x7FFF0036,
        Page = 0x7FFF0037,
        Park = 0x7FFF0038,
        PercentSign = 0x7FFF0039, // "%"
        Playback = 0x7FFF003A,
        Plus = 0x7FFF003B, // "+"
        Dot = 0x7FFF003C, // "."
        Preset = 0x7FFF003D,
        Press = 0x7FFF003E,
        Previous = 0x7FFF003F,
        Question = 0x7FFF0040, // "?"
        Random = 0x7FFF0041,
        Reboot = 0x7FFF0042,
        Record = 0x7FFF0043,
        Release = 0x7FFF0048,
        Reset = 0x7FFF0049,
        Selected = 0x7FFF004A,
        Self = 0x7FFF004B,
        Semicolon = 0x7FFF004C, // ";"
        Set = 0x7FFF004D,
        Slash = 0x7FFF004E, // "/"
        SMPTE = 0x7FFF004F,
        Stack = 0x7FFF0050,
        Start = 0x7FFF0051,
        Station = 0x7FFF0052,
        Stop = 0x7FFF0053,
        Stream = 0x7FFF0054,
        Then = 0x7FFF0057,
        Time = 0x7FFF0058,
        Toggle = 0x7FFF0059,
        Universe = 0x7FFF005A,
        Unlock = 0x7FFF005B,
        Unpark = 0x7FFF005C,
        Update = 0x7FFF005D,
        Wait = 0x7FFF0060,
        Star = 0x7FFF0061, // "*", also the wildcard part of a dotted decimal
        Write = 0x7FFF0062,
        Zone = 0x7FFF0063,
        FL = 0x7FFF1000, // 100 percent where a number is expected
    };

    // Travel in the same id slots but are no words of the language.
    static constexpr uint32_t NewlineID = 0x7FFF1001;
    static constexpr uint32_t NoMatchID = 0x7FFFFFFE;

    // The parts of a literal such as 1.2.* in the order written; -1 for a part not written.
    struct DottedDecimal {
        int64_t parts[4] = {-1, -1, -1, -1};
        bool operator==(const DottedDecimal &) const = default;
    };

    // Tokenises the whole text at once; tokens and unparsedStr are final when this returns.
    explicit Kelscript(const QString &text);

    // Cuts the tokens into commands afresh on every call.
    std::vector<std::shared_ptr<KelscriptCommand>> GetCommands() const;

    // The display word of a keyword id, or "{unknown token N}".
    static QString KeywordForID(uint32_t id);

    std::vector<std::shared_ptr<KelscriptToken>> tokens;
    QString unparsedStr;

    // Nested scripts deeper than this are left unread rather than followed down.
    static constexpr int MaxNesting = 64;

private:
    Kelscript(QStringView text, int depth);
    void Tokenise(QStringView text);

    std::shared_ptr<KelscriptToken> GetNextToken(QStringView &text);
    static bool ParseNewline(QStringView &text);
    static bool ParseFL(QStringView &text);

    uint32_t ParseToken(QStringView &text);
    static bool IsToken(QStringView &text, QStringView prefix, QStringView completion);

    bool ParseNestedScript(QStringView &text, std::shared_ptr<Kelscript> &script);
    static bool ParseString(QStringView &text, QString &str, QString &quote, bool &unterminated);
    bool ParseImpliedString(QStringView &text, QString &str, QString &quote, bool &unterminated);
    static bool ParseArray(QStringView &text, QStringList &values);
    static bool ParseFadeTimes(QStringView &text, ResourceExtensions::FadeTimes &fadeTimes);
    static bool ParseDottedDecimal(QStringView &text, DottedDecimal &dottedDecimal);
    // valueType receives a KelscriptToken::ValueType.
    static bool ParseNumber(QStringView &text, double &value, int64_t &valueType);
    static bool ParseWholeNumber(QStringView &text, double &value);

    int64_t mImpliedStrings = 0;
    int mDepth = 0;

    // Shared by a text and the scripts nested in it; a fresh text starts with both off.
    static thread_local bool mNextNumberIsFadeTime;
    static thread_local bool mNextNumberIsDottedDecimal;
};
