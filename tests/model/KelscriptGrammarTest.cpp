// Command lines as typed, and the commands as the console draws them: hints between "#", a "!" after
// each token with a value warning, commands separated by " | ".
#include "KelscriptText.h"

#include <gtest/gtest.h>

using kelscripttext::ExpectCommands;

namespace {

// The words before the bracket end a Record command; those inside it may come before them. Order
// and spelling count, since commands are compared as whole text. A Record that stops before its
// object draws this hint after whatever was typed.
const char *const kRecordHint
    = "#Cue|Preset|Stop|Stream|Group [Active|All|Channel|Empty|Input|Merge|Playback|Selected|Stack|Time|Zone]#";
// Not a full list of what Update lets through: Stop is absent here, yet "Update Stop" is drawn
// without a mark, and "Update Time" asks for a record time. Stream and Channel are absent too, and
// "Update Stream 7" and "Update Channel 5 Cue 1" do mark them.
const char *const kUpdateHint = "#Cue|Preset|Group [Active|All|Empty|Input|Merge|Playback|Selected|Stack|Zone]#";

// Joins with the single space that is drawn between parameters. The tables pass
// toUtf8().constData() of the result; that temporary byte array lives until the enclosing
// ExpectCommands call ends, so the pointer must not be kept in a variable for later use.
QString Hinted(const char *command, const char *hint)
{
    return QString::fromUtf8(command) + QLatin1Char(' ') + QString::fromUtf8(hint);
}

TEST(KelscriptGrammar, LogicalOperators)
{
    // A bare operator asks for the kind of object named last: after Button 1 it wants a button
    // number, and with no object before it a value or a string. Indicator has no name of its own
    // in hints and shows as "unknown". The slot takes numbers, strings, variables and nested
    // scripts. A keyword or an array is consumed as well, but marked.
    ExpectCommands({
        {"And", "And #value|\"string\"#"},
        {"Button 1 And", "Button 1 | And #button number#"},
        {"Contact 1 Or", "Contact 1 | Or #contact number#"},
        {"Output 1 And", "Output 1 | And #output number#"},
        {"Channel 1 Or", "Channel 1 | Or #channel number#"},
        {"Indicator 1 And", "Indicator 1 | And #unknown number#"},
        // Commands in between leave the last object as it was.
        {"Channel 1 Cue 2 Set x 1 And", "Channel 1 | Cue 2 | Set x 1 | And #channel number#"},
        {"And 5", "And 5"},
        {"Or \"x\"", "Or \"x\""},
        {"And 'v'", "And 'v'"},
        {"And (Go)", "And (Go)"},
        {"And Go", "And Go!"},
        {"And {1}", "And {1}!"},
    });
}

TEST(KelscriptGrammar, AssignmentAndComparisons)
{
    // Assignment checks its operand, so "= Go" is marked while ">= Go" is not. Arrays pass here,
    // unlike after And. In "5 == 4" the comparison forms a command of its own behind the lone 5
    // instead of joining it.
    ExpectCommands({
        {"=", "= #value#"},
        {"= 5", "= 5"},
        {"= \"s\"", "= \"s\""},
        {"= {1,2}", "= {1,2}"},
        {"= Go", "= Go!"},
        // A comparison takes anything as its right operand.
        {"== 5", "== 5"},
        {"!= \"x\"", "!= \"x\""},
        {"< {1}", "< {1}"},
        {">= Go", ">= Go"},
        {"<=", "<= #value#"},
        {"5 == 4", "5 | == 4"},
    });
}

// At completes itself with one value, except after Cue, Playback or a sign, which open a second
// slot with its own range and hint. A channel named earlier changes only the first word of the
// hint, from "value" to "channel value".
TEST(KelscriptGrammar, Levels)
{
    // The limit depends on the notation: a plain number may reach 100 and one with "#" may reach
    // 255, so 101 and #256 are marked. After a sign the plain limit is wider, as "- 255" passes
    // and "+ 300" does not. Cue goes up to 999999.99 and Playback from 1 to 32. The short form "@"
    // is drawn as At, so the output does not show which one was typed.
    ExpectCommands({
        {"At", "At #value|{array}|+/-|Cue|Input|Page|Playback|Output|?#"},
        {"Channel 1 At", "Channel 1 | At #channel value|{array}|+/-|Cue|Input|Page|Playback|Output|?#"},
        {"At 100", "At 100"},
        {"At 100%", "At 100%"},
        {"At #255", "At #255"},
        {"At $FF", "At $FF"},
        {"At 0", "At 0"},
        {"At 101", "At 101!"},
        {"At #256", "At #256!"},
        {"At FL", "At FL"},
        {"At {1,2}", "At {1,2}"},
        {"At ?", "At ?"},
        {"At 'v'", "At 'v'"},
        {"At (Go)", "At (Go)"},
        {"At Go", "At Go!"},
        {"At \"s\"", "At \"s\"!"},
        {"@ 50", "At 50"},
        {"At + 300", "At + 300!"},
        {"At + 100%", "At + 100%"},
        {"At - 255", "At - 255"},
        {"At +", "At + #value#"},
        {"At Cue 999999.99", "At Cue 999999.99"},
        {"At Cue 1000000", "At Cue 1000000!"},
        {"At Cue", "At Cue #cue number#"},
        {"At Playback 32", "At Playback 32"},
        {"At Playback 0", "At Playback 0!"},
        {"At Playback 33", "At Playback 33!"},
        {"At Playback", "At Playback #playback number#"},
        // Only Cue, Playback and the signs take a further value.
        {"At Input 5", "At Input | 5"},
        {"At Page 3", "At Page | 3"},
        {"At 50 60", "At 50 | 60"},
    });
}

TEST(KelscriptGrammar, Audio)
{
    // A number cannot name a file, but the slot still consumes it. It is therefore drawn marked
    // behind Audio and not as a lone value after a bar.
    ExpectCommands({
        {"Audio \"song.wav\"", "Audio \"song.wav\""},
        {"Audio Stop", "Audio Stop"},
        {"Audio 'v'", "Audio 'v'"},
        {"Audio 5", "Audio 5!"},
        {"Audio", "Audio #\"filename\"|Stop#"},
    });
}

TEST(KelscriptGrammar, Objects)
{
    // Button and Contact accept dotted numbers, and Button marks a nested script that Channel
    // would take. Channel runs from 1 to 16384, so 0 and 16385 are the first values outside. Cue
    // starts at 0, ends at 999999.99 and refuses "*", which Button and Channel accept. Q is
    // another spelling and is drawn as Cue.
    ExpectCommands({
        {"Button", "Button #(button number|*|?#"},
        {"Contact", "Contact #(contact number|*|?#"},
        {"Output", "Output #(output number|*|?#"},
        {"Indicator", "Indicator #(unknown number|*|?#"},
        {"Button 1.2", "Button 1.2"},
        {"Contact 1.2.3.4", "Contact 1.2.3.4"},
        {"Button *", "Button *"},
        {"Output ?", "Output ?"},
        {"Button 'v'", "Button 'v'"},
        {"Button (Go)", "Button (Go)!"},
        {"Button And", "Button And!"},
        {"Output 1 At 50", "Output 1 | At 50"},
        {"Channel 16384", "Channel 16384"},
        {"Channel 1", "Channel 1"},
        {"Channel *", "Channel *"},
        {"Channel ?", "Channel ?"},
        {"Channel 0", "Channel 0!"},
        {"Channel 16385", "Channel 16385!"},
        {"Channel (Go)", "Channel (Go)"},
        {"Channel", "Channel #channel number|*|?#"},
        {"Cue ?", "Cue ?"},
        {"Cue 0", "Cue 0"},
        {"Cue 999999.99", "Cue 999999.99"},
        {"Cue 1000000", "Cue 1000000!"},
        {"Cue *", "Cue *!"},
        {"Q 5", "Cue 5"},
    });
}

TEST(KelscriptGrammar, TimesAndFollow)
{
    // Clear is a value for Follow but not for Fade, where it is consumed and marked. In "2-3/4"
    // the signs belong to the time: it stays one parameter, whereas the spaced "10 / 2" is cut
    // into two commands.
    ExpectCommands({
        {"Fade 3", "Fade 3"},
        {"Fade 2-3/4", "Fade 2-3/4"},
        {"Fade ?", "Fade ?"},
        {"Fade 'v'", "Fade 'v'"},
        {"Fade Clear", "Fade Clear!"},
        {"Fade", "Fade #fade time|?#"},
        {"Time 5", "Time 5"},
        {"Time", "Time #fade time|?#"},
        {"Follow 5", "Follow 5"},
        {"Follow Clear", "Follow Clear"},
        {"Follow ?", "Follow ?"},
        {"Follow Go", "Follow Go!"},
        {"Follow", "Follow #follow time|Clear|?#"},
        {"Length 5", "Length 5"},
        {"Offset ?", "Offset ?"},
        {"Length Go", "Length Go!"},
        {"Offset", "Offset #time|?#"},
    });
}

// What a sign asks for depends on what came before. With nothing before it, + wants a number;
// after the lone 5 it wants a value or a string; after Channel 1 it wants another channel number.
// The signs > and - ask for a value, or for a channel value after a channel.
TEST(KelscriptGrammar, ValueContinuations)
{
    // Strings follow the same rule: "x" may be added to a lone value, but is marked after Channel
    // 1 and after "*". A chain such as "+ 2 + 3" gives one command per sign, because each sign is
    // filled by a single token.
    ExpectCommands({
        {">", "> #value#"},
        {"+", "+ #number#"},
        {"-", "- #value#"},
        {"5 >", "5 | > #value#"},
        {"5 +", "5 | + #value|\"string\"#"},
        {"Channel 1 >", "Channel 1 | > #channel value#"},
        {"Channel 1 +", "Channel 1 | + #channel number#"},
        {"Indicator 1 -", "Indicator 1 | - #unknown value#"},
        {"> 5", "> 5"},
        {"- 'v'", "- 'v'"},
        {"> Go", "> Go!"},
        {"5 + \"x\"", "5 | + \"x\""},
        {"Channel 1 + \"x\"", "Channel 1 | + \"x\"!"},
        {"Channel 1 + 2 + 3", "Channel 1 | + 2 | + 3"},
        {"/", "/ #number#"},
        {"* 2", "* 2"},
        {"* \"x\"", "* \"x\"!"},
        {"10 / 2", "10 | / 2"},
    });
}

// The wildcards differ by word. Group, Macro and Preset mark "?", Page and Playback take both "*"
// and "?", and Join and Link take "?" and Clear. The hints follow the same split, so a change to
// what a slot accepts usually needs its hint changed too.
TEST(KelscriptGrammar, NumberedObjects)
{
    // Pairs of values sit on both sides of a limit: Group ends at 99999, Preset at 999, Page at
    // 32767, Playback and Join at 32. Zero is valid for Group, Page and Join but marked for Macro,
    // Preset and Playback. A percent sign alone is no reason for a mark: Playback 10% passes and
    // Playback 50% does not.
    ExpectCommands({
        {"Group 0", "Group 0"},
        {"Group 99999", "Group 99999"},
        {"Group 100000", "Group 100000!"},
        {"Group ?", "Group ?!"},
        {"Group", "Group #group number#"},
        {"Macro 1", "Macro 1"},
        {"Macro 99999", "Macro 99999"},
        {"Macro 0", "Macro 0!"},
        {"Macro ?", "Macro ?!"},
        {"Macro", "Macro #macro number#"},
        {"Preset 1", "Preset 1"},
        {"Preset 999", "Preset 999"},
        {"Preset 0", "Preset 0!"},
        {"Preset 1000", "Preset 1000!"},
        {"Preset ?", "Preset ?!"},
        {"Preset", "Preset #preset number#"},
        {"Page 0", "Page 0"},
        {"Page 32767", "Page 32767"},
        {"Page *", "Page *"},
        {"Page ?", "Page ?"},
        {"Page 32768", "Page 32768!"},
        {"Page", "Page #page number|*|?#"},
        {"Playback 1", "Playback 1"},
        {"Playback 32", "Playback 32"},
        {"Playback *", "Playback *"},
        {"Playback ?", "Playback ?"},
        {"Playback 10%", "Playback 10%"},
        {"Playback 0", "Playback 0!"},
        {"Playback 33", "Playback 33!"},
        {"Playback 50%", "Playback 50%!"},
        {"Playback Go", "Playback Go!"},
        {"Playback", "Playback #playback number|*|?#"},
        {"Join 0", "Join 0"},
        {"Join 32", "Join 32"},
        {"Join Clear", "Join Clear"},
        {"Join ?", "Join ?"},
        {"Join 33", "Join 33!"},
        {"Join", "Join #join number|Clear|?#"},
        {"Link 999999.99", "Link 999999.99"},
        {"Link Clear", "Link Clear"},
        {"Link ?", "Link ?"},
        {"Link 1000000", "Link 1000000!"},
        {"Link", "Link #cue number|Clear|?#"},
    });
}

TEST(KelscriptGrammar, Conditions)
{
    // Then belongs to the If command when it follows the expression directly, even if that
    // expression was marked, as in "If 5! Then". Else and Endif are commands of their own. Only a
    // bracket counts as an expression here, so even a variable is marked, although other slots let
    // it pass.
    ExpectCommands({
        {"If", "If #(expression)#"},
        {"If (Go)", "If (Go) #Then|statement(s)#"},
        {"If (Go) Then", "If (Go) Then"},
        {"If (Go) Then Cue 1", "If (Go) Then | Cue 1"},
        // Without Then the next token begins the next command.
        {"If (Go) Go", "If (Go) | Go"},
        {"If (Go) Cue 1 Else Stop Endif", "If (Go) | Cue 1 | Else | Stop | Endif"},
        {"If 5 Then", "If 5! Then"},
        {"If 5", "If 5! #Then|statement(s)#"},
        {"If 'v' Then", "If 'v'! Then"},
    });
}

TEST(KelscriptGrammar, InputLogAndRandom)
{
    // Random needs an array of exactly two elements, so {}, {1} and {1,2,3} are marked while {1,2}
    // passes. Log accepts Clear, Reset and "?" although its hint names only a string or a value;
    // "*" is marked. Input takes its two state words or "?", so a number is consumed but marked.
    ExpectCommands({
        {"Input Enable", "Input Enable"},
        {"Input Disable", "Input Disable"},
        {"Input ?", "Input ?"},
        {"Input 5", "Input 5!"},
        {"Input", "Input #Enable|Disable|?#"},
        {"Log \"hi\"", "Log \"hi\""},
        {"Log 5", "Log 5"},
        {"Log Clear", "Log Clear"},
        {"Log Reset", "Log Reset"},
        {"Log ?", "Log ?"},
        {"Log *", "Log *!"},
        {"Log", "Log #\"string\"|value#"},
        {"Random 5", "Random 5"},
        {"Random 'v'", "Random 'v'"},
        {"Random {1,2}", "Random {1,2}"},
        {"Random {}", "Random {}!"},
        {"Random {1}", "Random {1}!"},
        {"Random {1,2,3}", "Random {1,2,3}!"},
        {"Random Go", "Random Go!"},
        {"Random", "Random #number|{2-element array}#"},
    });
}

TEST(KelscriptGrammar, SetAndWrite)
{
    // Both words fill two slots in order. The first slot of Set is a name, with or without quotes,
    // and a keyword on the same line counts as one: "Set Cue 1" assigns to Cue without a mark.
    // Write first takes a port word or a quoted address. Their second slots share one hint and
    // mark a keyword.
    ExpectCommands({
        {"Set", "Set #\"string\"#"},
        {"Set x", "Set x #value|\"string\"#"},
        {"Set Cue 1", "Set Cue 1"},
        {"Set x 50", "Set x 50"},
        {"Set x \"s\"", "Set x \"s\""},
        {"Set x 'v'", "Set x 'v'"},
        {"Set \"x\" (Go)", "Set \"x\" (Go)"},
        {"Set x Go", "Set x Go!"},
        // A line end between Set and its word: the keyword on the next line is taken, marked.
        {"Set\nCue 1", "Set Cue! 1"},
        {"Write", "Write #COM1|COM2|\"ip-address\"|\"ip-address:port\"#"},
        {"Write COM1 \"x\"", "Write COM1 \"x\""},
        {"Write COM2 5", "Write COM2 5"},
        {"Write \"10.0.0.1:5000\" \"x\"", "Write \"10.0.0.1:5000\" \"x\""},
        {"Write COM1 Clear", "Write COM1 Clear!"},
        {"Write COM1", "Write COM1 #value|\"string\"#"},
    });
}

TEST(KelscriptGrammar, Timecode)
{
    // Start ends the command, so the 5 in "SMPTE Start 5" becomes a lone value. Input and the
    // signs open a second slot instead. Input takes 0, 1 or one of two names, compared without
    // regard to case, so "audio" passes and "Video" is marked. A sign needs a frame number, which
    // a string cannot supply.
    ExpectCommands({
        {"SMPTE", "SMPTE #Start|Stop|Clear|\"timecode\"|frame number|+/-|Input#"},
        {"SMPTE Start", "SMPTE Start"},
        {"SMPTE Stop", "SMPTE Stop"},
        {"SMPTE Clear", "SMPTE Clear"},
        {"SMPTE 300", "SMPTE 300"},
        {"SMPTE \"01:00:00:00\"", "SMPTE \"01:00:00:00\""},
        {"SMPTE Go", "SMPTE Go!"},
        {"SMPTE Start 5", "SMPTE Start | 5"},
        {"SMPTE Input", "SMPTE Input #0|1|\"Internal\"|\"Audio\"#"},
        {"SMPTE Input 0", "SMPTE Input 0"},
        {"SMPTE Input 1", "SMPTE Input 1"},
        {"SMPTE Input \"Internal\"", "SMPTE Input \"Internal\""},
        {"SMPTE Input \"audio\"", "SMPTE Input \"audio\""},
        {"SMPTE Input 'v'", "SMPTE Input 'v'"},
        {"SMPTE Input 2", "SMPTE Input 2!"},
        {"SMPTE Input \"Video\"", "SMPTE Input \"Video\"!"},
        {"SMPTE + 30", "SMPTE + 30"},
        {"SMPTE -", "SMPTE - #frame number#"},
        {"SMPTE + \"x\"", "SMPTE + \"x\"!"},
    });
}

TEST(KelscriptGrammar, StackStationUniverseWaitZone)
{
    // Stack and Zone go by quoted name, so a bare number is marked. Station runs from 0 to 1000
    // and refuses "*", while Universe runs from 1 to 128 and takes it. Stop after Wait opens one
    // more slot for an id; a plain time does not, so in "Wait 3 4" the 4 stands alone.
    ExpectCommands({
        {"Stack \"main\"", "Stack \"main\""},
        {"Stack Clear", "Stack Clear"},
        {"Stack ?", "Stack ?"},
        {"Stack 5", "Stack 5!"},
        {"Stack", "Stack #\"stack name\"|Clear|?#"},
        {"Zone \"stage\"", "Zone \"stage\""},
        {"Zone Clear", "Zone Clear"},
        {"Zone ?", "Zone ?"},
        {"Zone 5", "Zone 5!"},
        {"Zone", "Zone #\"zone name\"|Clear|?#"},
        {"Station 0", "Station 0"},
        {"Station 1000", "Station 1000"},
        {"Station ?", "Station ?"},
        {"Station 1001", "Station 1001!"},
        {"Station *", "Station *!"},
        {"Station", "Station #station number|?#"},
        {"Universe 1", "Universe 1"},
        {"Universe 128", "Universe 128"},
        {"Universe *", "Universe *"},
        {"Universe ?", "Universe ?"},
        {"Universe 0", "Universe 0!"},
        {"Universe 129", "Universe 129!"},
        {"Universe", "Universe #universe number|*|?#"},
        {"Wait 5", "Wait 5"},
        {"Wait Clear", "Wait Clear"},
        {"Wait ?", "Wait ?"},
        {"Wait Go", "Wait Go!"},
        {"Wait", "Wait #wait time|Clear|Stop|?#"},
        {"Wait Stop", "Wait Stop #wait id#"},
        {"Wait Stop 3", "Wait Stop 3"},
        {"Wait Stop Go", "Wait Stop Go!"},
        {"Wait 3 4", "Wait 3 | 4"},
    });
}

TEST(KelscriptGrammar, WordsWithoutParameters)
{
    // These words have no slot, so whatever follows starts a new command: the 5 after Go is a lone
    // value, not a marked parameter. Even ";" is drawn as a command between two bars.
    ExpectCommands({
        {"Go", "Go"},
        {"Release", "Release"},
        {"Go 5", "Go | 5"},
        {"Start Stop Clear Then Else Endif ; FL", "Start | Stop | Clear | Then | Else | Endif | ; | FL"},
        {"Reboot Factory Bootloader", "Reboot | Factory | Bootloader"},
    });
}

// Modifiers and their values are collected until an object word arrives, and that word decides
// which of them may stay. A mark can therefore depend on a word further right: "Time 5" stays
// unmarked before Stream 1, but both tokens are marked before Preset 3. Cue keeps Active, Merge,
// Playback and Stack and withdraws Time and Zone; Group keeps Zone but withdraws Active and Merge.
TEST(KelscriptGrammar, RecordAndUpdate)
{
    // Range marks and withdrawals are separate. Before Stream, "Channel 16385" has only its number
    // marked, as 16384 is the limit; before Cue, the word and its value are both marked. With
    // Channel typed twice, the first pair is marked and the second stays. A modifier's value slot
    // takes even an object word, so in "Record Channel Cue 5" Cue becomes the channel value and 5
    // lands where the object belongs, both marked.
    ExpectCommands({
        {"Record", Hinted("Record", kRecordHint).toUtf8().constData()},
        {"Update", Hinted("Update", kUpdateHint).toUtf8().constData()},
        {"Record Merge Cue 5", "Record Merge Cue 5"},
        {"Record Cue", "Record Cue #cue number#"},
        {"Record Cue 999999.99", "Record Cue 999999.99"},
        {"Record Cue ?", "Record Cue ?!"},
        {"Record Preset 999", "Record Preset 999"},
        {"Record Preset 1000", "Record Preset 1000!"},
        {"Record Preset", "Record Preset #preset number#"},
        {"Record Group 0", "Record Group 0"},
        {"Record Group 100000", "Record Group 100000!"},
        {"Record Group", "Record Group #group number#"},
        {"Record Stream 7", "Record Stream 7"},
        {"Record Stream", "Record Stream #cue number#"},
        {"Update Stream 7", "Update Stream! 7"},
        {"Update Stream 1000000", "Update Stream! 1000000!"},
        {"Record Macro", "Record Macro!"},
        {"Record Macro 5", "Record Macro! 5"},
        {"Record 5 Go", "Record 5! Go"},
        // Modifier values.
        {"Record Channel 0 Cue 5", "Record Channel! 0! Cue 5"},
        {"Record Channel 5 Stream 1", "Record Channel 5 Stream 1"},
        {"Record Channel 16385 Stream 1", "Record Channel 16385! Stream 1"},
        {"Record Playback 33 Cue 1", "Record Playback 33! Cue 1"},
        {"Record Playback ? Cue 1", "Record Playback ?! Cue 1"},
        {"Record Stack 5 Cue 2", "Record Stack 5! Cue 2"},
        {"Record Stack \"main\" Cue 2", "Record Stack \"main\" Cue 2"},
        {"Record Zone \"stage\" Preset 2", "Record Zone \"stage\" Preset 2"},
        {"Record Time 5 Stream 1", "Record Time 5 Stream 1"},
        {"Record Time 2-5 Stream 1", "Record Time 2-5! Stream 1"},
        {"Record Time 'v' Stream 1", "Record Time 'v' Stream 1"},
        {"Record Channel Cue 5", "Record Channel Cue! 5!"},
        // Withdrawals by the object word.
        {"Record Time 5 Preset 3", "Record Time! 5! Preset 3"},
        {"Record Zone 'v' Cue 1", "Record Zone! 'v'! Cue 1"},
        {"Record Zone 'v' Group 2", "Record Zone 'v' Group 2"},
        {"Record Channel 1 Channel 2 Cue 3", "Record Channel! 1! Channel 2 Cue 3"},
        {"Record Active All Empty Input Merge Selected Group 5",
            "Record Active! All! Empty! Input! Merge! Selected! Group 5"},
        {"Record Active Merge Playback 2 Stack \"s\" Cue 1", "Record Active Merge Playback 2 Stack \"s\" Cue 1"},
        {"Record Active Playback 2 Stream 1", "Record Active! Playback! 2! Stream 1"},
        {"Update Merge Stream 7", "Update Merge! Stream! 7"},
        {"Update Channel 5 Cue 1", "Update Channel! 5! Cue 1"},
        {"Record Preset Stack \"s\"", "Record Preset Stack! | \"s\""},
        // Stop ends the command.
        {"Record Merge Stop", "Record Merge! Stop"},
        {"Record Stop 5", "Record Stop | 5"},
        {"Update Stop", "Update Stop"},
        {"Record Zone \"z\" Stop", "Record Zone \"z\" Stop"},
        // A Record after other commands withdraws within its own command only.
        {"Record Cue 1 Record Channel 2 Preset 3", "Record Cue 1 | Record Channel! 2! Preset 3"},
        {"Channel 2 Record Channel 3 Cue 1", "Channel 2 | Record Channel! 3! Cue 1"},
    });
}

// A missing modifier value still goes on to the object hint.
TEST(KelscriptGrammar, RecordEndingAtAModifierValue)
{
    // Two hints can stand side by side, first the missing value and then the choice of objects.
    // The value hints differ from those of the plain commands: Channel asks for a trigger-channel
    // number and Time for a record time. Merge has no value and draws only the second hint.
    ExpectCommands({
        {"Record Channel", Hinted("Record Channel #trigger-channel number#", kRecordHint).toUtf8().constData()},
        {"Record Stack", Hinted("Record Stack #\"stack name\"#", kRecordHint).toUtf8().constData()},
        {"Record Zone", Hinted("Record Zone #\"zone name\"#", kRecordHint).toUtf8().constData()},
        {"Record Playback", Hinted("Record Playback #playback number#", kRecordHint).toUtf8().constData()},
        {"Record Time", Hinted("Record Time #record time#", kRecordHint).toUtf8().constData()},
        {"Update Time", Hinted("Update Time #record time#", kUpdateHint).toUtf8().constData()},
        {"Record Merge", Hinted("Record Merge", kRecordHint).toUtf8().constData()},
        {"Go Record Channel", Hinted("Go | Record Channel #trigger-channel number#", kRecordHint).toUtf8().constData()},
    });
}

// The variable and the nested script stand for values only the device knows.
TEST(KelscriptGrammar, VariablesPassEverySlot)
{
    // "Set x" and "Write COM1" bring their first parameter along, so that the appended text lands
    // in the value slot. If would not fit in this list, because it marks a variable.
    const char *const commands[] = {"And", "=", "At", "Audio", "Button", "Channel", "Cue", "==", "Fade", "Follow", ">",
        "Group", "Join", "Length", "Link", "Log", "Macro", "Page", "Playback", "+", "Preset", "Random", "Set x", "/",
        "SMPTE", "Stack", "Station", "Universe", "Wait", "Write COM1", "Zone"};
    for (const char *command : commands) {
        const QString text = QString::fromUtf8(command) + QStringLiteral(" 'v'");
        // Searching for "!" works only while no listed command contains that character itself;
        // "!=" would be found even without a mark.
        EXPECT_FALSE(kelscripttext::CommandsText(text).contains(QLatin1Char('!'))) << command;
        const QString nested = QString::fromUtf8(command) + QStringLiteral(" (Go)");
        // Button is the one entry that marks a nested script, so a "!" is required there and
        // forbidden elsewhere. The QByteArray makes this a comparison of text; two plain char
        // pointers would compare addresses.
        const bool objectNumber = QByteArray(command) == "Button";
        EXPECT_EQ(kelscripttext::CommandsText(nested).contains(QLatin1Char('!')), objectNumber) << command;
    }
}

} // namespace
