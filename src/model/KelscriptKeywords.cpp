/*
 * Turns the start of a script text into a keyword id, and an id back into the word shown for it.
 * ParseToken walks kKeywords in order and hands the candidates to IsToken, which on a match moves
 * the caller's view past what was typed. KeywordForID goes the other way, through the array that
 * DisplayWords indexes by id. The two tables are separate: several spellings may share an id, but
 * an id has one display word, so a new keyword needs a row in both.
 */
#include "model/Kelscript.h"

#include <array>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// One accepted spelling, split into the letters that must be typed and the letters that may
// follow. With "CL" and "EAR", the inputs CL, CLE, CLEA and CLEAR all give Clear, while C alone
// does not reach this row. An empty completion means the word has no short form.
struct KeywordEntry {
    // Must be upper case, since SameLetter folds only the typed side, and must not be empty, since
    // ParseToken reads its first letter without a check.
    std::u16string_view prefix;
    // Optional letter by letter: typing may stop after any of them.
    std::u16string_view completion;
    // Not unique in the table: "CU" and "Q" both give Cue, "GR" and "U" both give Group, "A" and
    // "@" both give At.
    uint32_t id;
};

// Tried in this order and the first prefix that matches wins, so a longer form must stand before
// a shorter one with the same beginning ("OFFSET" before "OFF", "!=" before "!").
constexpr std::array<KeywordEntry, 98> kKeywords = {{
    {u"ACT"sv, u"IVE"sv, Kelscript::Active},
    {u"ALL"sv, u""sv, Kelscript::All},
    {u"AND"sv, u""sv, Kelscript::And},
    {u"AUDIO"sv, u""sv, Kelscript::Audio},
    {u"A"sv, u"T"sv, Kelscript::At},
    {u"BOOTLOADER"sv, u""sv, Kelscript::Bootloader},
    {u"BR"sv, u"EAK"sv, Kelscript::Break},
    {u"B"sv, u"UTTON"sv, Kelscript::Button},
    {u"CL"sv, u"EAR"sv, Kelscript::Clear},
    {u"CO"sv, u"NTACT"sv, Kelscript::Contact},
    {u"CU"sv, u"E"sv, Kelscript::Cue},
    {u"C"sv, u"HANNEL"sv, Kelscript::Channel},
    {u"DELETE"sv, u""sv, Kelscript::Delete},
    {u"DEV"sv, u"ICE"sv, Kelscript::Device},
    {u"DIS"sv, u"ABLE"sv, Kelscript::Disable},
    {u"DO"sv, u""sv, Kelscript::Do},
    {u"ELSE"sv, u""sv, Kelscript::Else},
    {u"EMPTY"sv, u""sv, Kelscript::Empty},
    {u"ENA"sv, u"BLE"sv, Kelscript::Enable},
    {u"ENDIF"sv, u""sv, Kelscript::Endif},
    {u"FACTORY"sv, u""sv, Kelscript::Factory},
    {u"FA"sv, u"DE"sv, Kelscript::Fade},
    {u"FL"sv, u""sv, Kelscript::FL},
    {u"FO"sv, u"LLOW"sv, Kelscript::Follow},
    {u"GR"sv, u"OUP"sv, Kelscript::Group},
    {u"G"sv, u"O"sv, Kelscript::Go},
    {u"IF"sv, u""sv, Kelscript::If},
    {u"IND"sv, u"ICATOR"sv, Kelscript::Indicator},
    {u"IN"sv, u"PUT"sv, Kelscript::Input},
    {u"JOIN"sv, u""sv, Kelscript::Join},
    {u"LOAD"sv, u""sv, Kelscript::Load},
    {u"LOCK"sv, u""sv, Kelscript::Lock},
    {u"LOG"sv, u""sv, Kelscript::Log},
    {u"LEN"sv, u"GTH"sv, Kelscript::Length},
    {u"L"sv, u"INK"sv, Kelscript::Link},
    {u"ME"sv, u"RGE"sv, Kelscript::Merge},
    {u"M"sv, u"ACRO"sv, Kelscript::Macro},
    {u"NEW"sv, u""sv, Kelscript::New},
    {u"NEXT"sv, u""sv, Kelscript::Next},
    {u"OFFSET"sv, u""sv, Kelscript::Offset},
    {u"OFF"sv, u""sv, Kelscript::Off},
    {u"ON"sv, u""sv, Kelscript::On},
    {u"OR"sv, u""sv, Kelscript::Or},
    {u"O"sv, u"UTPUT"sv, Kelscript::Output},
    {u"PARK"sv, u""sv, Kelscript::Park},
    {u"PA"sv, u"GE"sv, Kelscript::Page},
    {u"PRESS"sv, u""sv, Kelscript::Press},
    {u"PREV"sv, u"IOUS"sv, Kelscript::Previous},
    {u"PR"sv, u"ESET"sv, Kelscript::Preset},
    {u"P"sv, u"LAYBACK"sv, Kelscript::Playback},
    {u"Q"sv, u""sv, Kelscript::Cue},
    {u"RAND"sv, u"OM"sv, Kelscript::Random},
    {u"REBOOT"sv, u""sv, Kelscript::Reboot},
    {u"RESET"sv, u""sv, Kelscript::Reset},
    {u"REL"sv, u"EASE"sv, Kelscript::Release},
    {u"R"sv, u"ECORD"sv, Kelscript::Record},
    {u"SELF"sv, u""sv, Kelscript::Self},
    {u"SEL"sv, u"ECTED"sv, Kelscript::Selected},
    {u"SET"sv, u""sv, Kelscript::Set},
    {u"SMPTE"sv, u""sv, Kelscript::SMPTE},
    {u"STACK"sv, u""sv, Kelscript::Stack},
    {u"STAT"sv, u"ION"sv, Kelscript::Station},
    {u"STA"sv, u"RT"sv, Kelscript::Start},
    {u"STO"sv, u"P"sv, Kelscript::Stop},
    {u"STR"sv, u"EAM"sv, Kelscript::Stream},
    {u"THEN"sv, u""sv, Kelscript::Then},
    {u"TOG"sv, u"GLE"sv, Kelscript::Toggle},
    {u"T"sv, u"IME"sv, Kelscript::Time},
    {u"UNIV"sv, u"ERSE"sv, Kelscript::Universe},
    {u"UNLOCK"sv, u""sv, Kelscript::Unlock},
    {u"UNPARK"sv, u""sv, Kelscript::Unpark},
    {u"UP"sv, u"DATE"sv, Kelscript::Update},
    {u"U"sv, u""sv, Kelscript::Group},
    {u"WR"sv, u"ITE"sv, Kelscript::Write},
    {u"W"sv, u"AIT"sv, Kelscript::Wait},
    {u"ZO"sv, u"NE"sv, Kelscript::Zone},
    {u"Z"sv, u""sv, Kelscript::Release},
    {u"!="sv, u""sv, Kelscript::NotEqual},
    {u"!"sv, u""sv, Kelscript::Device},
    {u"%"sv, u""sv, Kelscript::PercentSign},
    {u"*"sv, u""sv, Kelscript::Star},
    {u"++"sv, u""sv, Kelscript::Next},
    {u"+"sv, u""sv, Kelscript::Plus},
    {u"--"sv, u""sv, Kelscript::Previous},
    {u"-"sv, u""sv, Kelscript::Minus},
    {u"."sv, u""sv, Kelscript::Dot},
    {u";"sv, u""sv, Kelscript::Semicolon},
    {u"=="sv, u""sv, Kelscript::Equal},
    {u"="sv, u""sv, Kelscript::Assign},
    {u">="sv, u""sv, Kelscript::GreaterOrEqual},
    {u">"sv, u""sv, Kelscript::Greater},
    {u"<="sv, u""sv, Kelscript::LessOrEqual},
    {u"<"sv, u""sv, Kelscript::Less},
    {u"@"sv, u""sv, Kelscript::At},
    {u"~"sv, u""sv, Kelscript::Tilde},
    {u"^"sv, u""sv, Kelscript::Caret},
    {u"?"sv, u""sv, Kelscript::Question},
    {u"/"sv, u""sv, Kelscript::Slash},
}};

// Both bounds are inclusive, so the display array has 0x63 + 1 = 100 slots. An id added above
// kLastID needs this bound raised too, or its word would be written past the end of the array.
constexpr uint32_t kFirstID = 0x7FFF0000;
constexpr uint32_t kLastID = 0x7FFF0063;

// Display words by id - kFirstID; empty where no id exists.
const std::array<const char *, kLastID - kFirstID + 1> &DisplayWords()
{
    // Built once, on the first call, and then handed out by reference. Initialisation of a local
    // static is thread-safe in C++, so callers need no lock of their own.
    static const std::array<const char *, kLastID - kFirstID + 1> words = [] {
        // The braces set every slot to null. KeywordForID relies on that to tell an id without a
        // word from one that has one.
        std::array<const char *, kLastID - kFirstID + 1> w{};
        // The order of the pairs does not matter, because each word is placed by its id; if an id
        // stood here twice, the later word would win. FL is left out on purpose of the lookup:
        // KeywordForID answers it before it comes here.
        const std::pair<uint32_t, const char *> named[] = {
            {Kelscript::Active, "Active"}, {Kelscript::All, "All"}, {Kelscript::And, "And"},
            {Kelscript::Assign, "="}, {Kelscript::At, "At"}, {Kelscript::Audio, "Audio"},
            {Kelscript::Bootloader, "Bootloader"}, {Kelscript::Break, "Break"}, {Kelscript::Button, "Button"},
            {Kelscript::Caret, "^"}, {Kelscript::Channel, "Channel"}, {Kelscript::Clear, "Clear"},
            {Kelscript::Contact, "Contact"}, {Kelscript::Cue, "Cue"}, {Kelscript::Delete, "Delete"},
            {Kelscript::Device, "Device"}, {Kelscript::Disable, "Disable"}, {Kelscript::Do, "Do"},
            {Kelscript::Empty, "Empty"}, {Kelscript::Else, "Else"}, {Kelscript::Enable, "Enable"},
            {Kelscript::Endif, "Endif"}, {Kelscript::Equal, "=="}, {Kelscript::Factory, "Factory"},
            {Kelscript::Fade, "Fade"}, {Kelscript::Fixture, "Fixture"}, {Kelscript::Follow, "Follow"},
            {Kelscript::Go, "Go"}, {Kelscript::GreaterOrEqual, ">="}, {Kelscript::Greater, ">"},
            {Kelscript::Group, "Group"}, {Kelscript::If, "If"}, {Kelscript::Indicator, "Indicator"},
            {Kelscript::Input, "Input"}, {Kelscript::Tilde, "~"}, {Kelscript::Join, "Join"},
            {Kelscript::Length, "Length"}, {Kelscript::LessOrEqual, "<="}, {Kelscript::Less, "<"},
            {Kelscript::Link, "Link"}, {Kelscript::Lock, "Lock"}, {Kelscript::Load, "Load"},
            {Kelscript::Log, "Log"}, {Kelscript::Merge, "Merge"}, {Kelscript::Macro, "Macro"},
            {Kelscript::Minus, "-"}, {Kelscript::New, "New"}, {Kelscript::Next, "Next"},
            {Kelscript::NotEqual, "!="}, {Kelscript::Offset, "Offset"}, {Kelscript::Off, "Off"},
            {Kelscript::On, "On"}, {Kelscript::Or, "Or"}, {Kelscript::Output, "Output"},
            {Kelscript::Page, "Page"}, {Kelscript::Park, "Park"}, {Kelscript::PercentSign, "%"},
            {Kelscript::Playback, "Playback"}, {Kelscript::Plus, "+"}, {Kelscript::Dot, "."},
            {Kelscript::Preset, "Preset"}, {Kelscript::Press, "Press"}, {Kelscript::Previous, "Previous"},
            {Kelscript::Question, "?"}, {Kelscript::Random, "Random"}, {Kelscript::Reboot, "Reboot"},
            {Kelscript::Record, "Record"}, {Kelscript::Release, "Release"}, {Kelscript::Reset, "Reset"},
            {Kelscript::Selected, "Selected"}, {Kelscript::Self, "Self"}, {Kelscript::Semicolon, ";"},
            {Kelscript::Set, "Set"}, {Kelscript::Slash, "/"}, {Kelscript::SMPTE, "SMPTE"},
            {Kelscript::Stack, "Stack"}, {Kelscript::Start, "Start"}, {Kelscript::Station, "Station"},
            {Kelscript::Stop, "Stop"}, {Kelscript::Stream, "Stream"}, {Kelscript::Then, "Then"},
            {Kelscript::Time, "Time"}, {Kelscript::Toggle, "Toggle"}, {Kelscript::Universe, "Universe"},
            {Kelscript::Unlock, "Unlock"}, {Kelscript::Unpark, "Unpark"}, {Kelscript::Update, "Update"},
            {Kelscript::Wait, "Wait"}, {Kelscript::Star, "*"}, {Kelscript::Write, "Write"},
            {Kelscript::Zone, "Zone"},
        };
        // The index is not checked, so each id listed above has to lie between kFirstID and
        // kLastID.
        for (const auto &[id, word] : named)
            w[id - kFirstID] = word;
        return w;
    }();
    return words;
}

// Only the basic Latin letters fold: every word of the table is plain ASCII, and a letter such as
// the long s must not pass for an S.
inline bool SameLetter(QChar typed, char16_t wanted)
{
    char16_t c = typed.unicode();
    // The two cases lie 32 apart, so "c" (0x63) becomes "C" (0x43). Only the typed letter is
    // folded; a lower-case letter in the keyword table would therefore never match.
    if (c >= u'a' && c <= u'z')
        c = char16_t(c - (u'a' - u'A'));
    return c == wanted;
}

} // namespace

// Matches one spelling at the start of text. The view moves only on success, so after a false the
// caller can try the next spelling on the same text. No word boundary is asked for: "GO5" matches
// "G" plus "O" and leaves "5" to be read next.
bool Kelscript::IsToken(QStringView &text, QStringView prefix, QStringView completion)
{
    // Has to come before the loop, which indexes text up to the length of the prefix.
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (!SameLetter(text[i], prefix[i].unicode()))
            return false;
    qsizetype taken = prefix.size();
    // A letter that differs ends the keyword but does not reject it. For "CHAN 5" with "C" and
    // "HANNEL", H, A and N are taken, the blank stops the loop at taken = 4, and " 5" remains.
    for (qsizetype i = 0; i < completion.size() && taken < text.size(); ++i, ++taken)
        if (!SameLetter(text[taken], completion[i].unicode()))
            break;
    text = text.mid(taken);
    return true;
}

// Reads one keyword or sign and returns its id. Blanks are not skipped here: no prefix begins with
// one, so a text with a leading blank gives NoMatchID. When nothing matches, the text is left as
// it was.
uint32_t Kelscript::ParseToken(QStringView &text)
{
    if (text.isEmpty())
        return NoMatchID;
    const QChar first = text[0];
    // The order decides between overlapping prefixes. "STAT" meets "STAT" first and gives Station;
    // were "STA" tried before it, the result would be Start with a stray "T" left over. The row
    // count in the array's type must equal the rows written, as a spare row would have an empty
    // prefix.
    for (const KeywordEntry &entry : kKeywords) {
        // Most entries fail on the first letter; test it before the full comparison.
        if (!SameLetter(first, entry.prefix[0]))
            continue;
        // The views point into the table's literals, so nothing is copied. A match has already
        // moved text, which is why the id is returned at once and no further row is tried.
        if (IsToken(text, QStringView(entry.prefix.data(), qsizetype(entry.prefix.size())),
                    QStringView(entry.completion.data(), qsizetype(entry.completion.size()))))
            return entry.id;
    }
    return NoMatchID;
}

// Gives a printable text for whatever id it is passed, never an empty one.
QString Kelscript::KeywordForID(uint32_t id)
{
    if (id == FL)
        return QStringLiteral("FL");
    // The range test must precede the subtraction: the ids are unsigned, and one below kFirstID
    // would wrap round to a huge index.
    if (id >= kFirstID && id <= kLastID) {
        // A null slot is an id inside the range that has no word; it falls through to the text for
        // unknown ids.
        if (const char *word = DisplayWords()[id - kFirstID])
            return QString::fromLatin1(word);
    }
    // The id is written in decimal, so 5 gives "{unknown token 5}".
    return QStringLiteral("{unknown token %1}").arg(id);
}
