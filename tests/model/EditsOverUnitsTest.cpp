// The user's edits laid over another client's change, unit by unit: where fields only mean something
// together, the user's edit of one of them keeps the user's values of all of them, and a unit the user
// left alone takes the other client's values whole. Every record here is spelled out byte by byte, and
// the merged object is read field by field.
#include <QMap>
#include <QStringList>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <type_traits>

#include "RecordBytes.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/StationResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"

namespace {

using Fields = QMap<QString, QString>;

// ---------------------------------------------------------------- bytes by hand

QByteArray LittleEndian(int64_t value, int width)
{
    // Bytes come out lowest first, so LittleEndian(150, 4) is 96 00 00 00. The value is 64 bits
    // wide so that both -1 and the unsigned 0xFFFFFFFF can be passed; at width 4 both give FF FF
    // FF FF. The width must not exceed 8, or the shift would go past the value's size.
    QByteArray out;
    for (int i = 0; i < width; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// The same cut into bytes, starting from the highest of the width: BigEndian(0xFFF0, 2) is FF F0
// where LittleEndian would give F0 FF. TimerDay picks between the two, which is why their
// signatures must stay alike.
QByteArray BigEndian(int64_t value, int width)
{
    QByteArray out;
    for (int i = width - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

QByteArray Single(float value)
{
    // The float's bit pattern is copied with memcpy because reading it through a cast pointer
    // would break the aliasing rules. 1.5f has the bits 0x3FC00000 and so becomes 00 00 C0 3F.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return LittleEndian(bits, 4);
}

// Each text UTF-8 with its NUL.
QByteArray Texts(std::initializer_list<const char *> texts)
{
    // The NUL is appended by hand because a QByteArray built from a C string leaves it out.
    // Texts({"A", "R"}) is therefore 41 00 52 00. No count is written, so a record that holds a
    // variable number of texts has to state it elsewhere.
    QByteArray out;
    for (const char *text : texts)
        out += QByteArray(text) + '\0';
    return out;
}

// One date or pattern of a timer as its 12 bytes lie: weekdays, week, months, days, year; the last
// three most significant byte first for patterns.
QByteArray TimerDay(int dotw, int weeks, int64_t months, int64_t days, int64_t year, bool pattern = false)
{
    // Both functions decay to the same pointer type, so one call below serves dates and patterns
    // alike. Weekdays and week are single bytes and need no byte order; the widths add up to 1 + 1
    // + 2 + 4 + 4 = 12.
    const auto put = pattern ? BigEndian : LittleEndian;
    return Bytes({dotw, weeks}) + put(months, 2) + put(days, 4) + put(year, 4);
}

// Dusk at 01:00 off at 02:00, on the hour's 5th and 65th second, from 25 December 2019 to any 1 January.
struct TimerBytes {
    int timerType = 0;
    int offType = 1;
    int dayType = 1;
    // At -1 the timer runs on its hourly schedule, and Record then appends the hourly bytes. With
    // any other value they are left out, so a case that sets repeat to 60 also drops the schedule
    // from the record.
    int repeat = -1;
    // Seconds: 3600 is 01:00, and offTime's 7200 is 02:00. Negative values can be written as well,
    // since LittleEndian keeps their low four bytes.
    int64_t time = 3600;
    int64_t offTime = 7200;
    // Months and days count from 0 and years from 1900, so 11, 24, 119 is 25 December 2019.
    QByteArray day1 = TimerDay(0xFE, 0, 11, 24, 119);
    // The year with its 32 bits set stands for any year; month 0 and day 0 are 1 January.
    QByteArray day2 = TimerDay(0, 0, 0, 0, 0xFFFFFFFF);
    QByteArray texts = Texts({"Dusk", "GO 1", "RELEASE 1"});
    // Two-byte seconds of the hour, closed by FF FF. A schedule put here by a case needs the same
    // ending, because no count goes with it.
    QByteArray hourly = LittleEndian(5, 2) + LittleEndian(65, 2) + Bytes({0xFF, 0xFF});

    QByteArray Record() const
    {
        // The part before the texts is fixed at 48 bytes: 6 + 2 + 4 + 4, then twice a 12-byte day
        // with 4 zero bytes after it. The order here is the record's layout, so a field moved or
        // widened shifts whatever follows it.
        return Bytes({'T', '1', timerType, offType, 1, dayType}) + LittleEndian(repeat, 2) + LittleEndian(time, 4) +
               LittleEndian(offTime, 4) + day1 + Zeros(4) + day2 + Zeros(4) + texts + (repeat == -1 ? hourly : QByteArray());
    }
};

// Builds a run of one-byte levels from channel and level pairs. Channels left out stay at 0.
// Channel numbers start at 1 and must not exceed count, which has to be raised together with them,
// as ThirtyTwoChannels does.
QByteArray SixteenLevels(std::initializer_list<std::pair<int, int>> set, int count = 16)
{
    QByteArray levels = Zeros(count);
    // Channel 10 goes to index 9. The cast to char keeps the byte's bits, so 255 is stored as FF
    // even where char is signed.
    for (const auto &[channel, level] : set)
        levels[channel - 1] = char(level);
    return levels;
}

// A 16-channel cue "A" with channels 1 and 10 at 255 and 128, an up fade of 1.5 and the rule "R"; or,
// as type 1, a stream cue "S" of two seconds' recording trimmed to its whole length.
struct CueBytes {
    // Decides the layout in Record: type 1 is a stream cue, which carries no levels and has its
    // recording in a block of its own.
    int type = 0;
    float fadeUpTime = 1.5f;
    int64_t streamDuration = 0;
    int64_t trimBegin = 0;
    int64_t trimEnd = 0;
    int streamMode = 0;
    // channels, mask and levels are written as they stand, with nothing to keep them in step. 16
    // channels need 2 mask bytes and 16 levels, so a case that changes the count has to change the
    // other two as well.
    int channels = 16;
    // One bit to a channel, highest bit first. Channel 10 is bit index 9, so it lies in byte 1 at
    // the second bit from the top, which is 0x40; channel 1 is 0x80 of byte 0.
    QByteArray mask = Bytes({0x80, 0x40});
    QByteArray levels = SixteenLevels({{1, 255}, {10, 128}});
    // Has to match the number of texts after the first two, which are the cue's name and its
    // action.
    int ruleCount = 1;
    QByteArray texts = Texts({"A", "", "R"});
    QByteArray stream;

    QByteArray Record() const
    {
        // The header is 64 bytes long up to and including the two-byte channel count, and the mask
        // follows directly. With 16 channels the levels of an ordinary cue therefore begin at
        // offset 66.
        QByteArray r = Bytes({'C', '1', type, 0}) + Single(fadeUpTime) + Zeros(12) + Single(0) + LittleEndian(-1, 4) +
                       Zeros(4) + LittleEndian(streamDuration, 4) + LittleEndian(trimBegin, 4) + LittleEndian(trimEnd, 4) +
                       Bytes({streamMode}) + Zeros(16) + Bytes({ruleCount}) + LittleEndian(channels, 2) + mask;
        if (type != 1)
            return r + levels + texts;
        // The texts must be added before the padding is worked out, because r.size() has to
        // include them. The zeros then fill the record up to 4096 bytes, which is where the
        // recording starts. Header, mask and texts together have to fit below that offset.
        r += texts;
        return r + Zeros(4096 - r.size()) + stream;
    }
};

CueBytes StreamCue()
{
    // Starts from the ordinary cue and replaces what a stream cue holds differently. The default
    // levels stay in the struct, but Record skips them for type 1.
    CueBytes cue;
    cue.type = 1;
    cue.mask = Zeros(2);
    cue.ruleCount = 0;
    cue.texts = Texts({"S", ""});
    // 80 is the length of two seconds, so the unit is a fortieth of a second. The trim end has the
    // same value because the recording is trimmed to its whole length.
    cue.streamDuration = 80;
    cue.trimEnd = 80;
    cue.stream = Bytes({1, 2, 3});
    return cue;
}

// A range trigger "Fader" on channel 12 for levels 100 to 200 with the rule "R"; as type 1 a submaster of
// playback 3, as type 2 a script.
struct DMXTrigBytes {
    int mode = 0;
    int channel = 12;
    // What first means depends on mode: the low end of the range for 0, the playback for 1 and the
    // delay for 2. second is the high end of a range, and the other two kinds here set it to 0.
    int first = 100;
    int second = 200;
    int invert = 0;
    int ruleCount = 1;
    QByteArray texts = Texts({"Fader", "R"});

    QByteArray Record() const
    {
        // The fixed part is 16 bytes long, with the rule count as its last byte. The texts begin
        // right after it, the name first.
        return Bytes({'D', '1', mode, 0}) + LittleEndian(channel, 2) + LittleEndian(first, 2) + LittleEndian(second, 2) +
               Bytes({invert}) + Zeros(4) + Bytes({ruleCount}) + texts;
    }
};

DMXTrigBytes Submaster()
{
    // Channel 12 is kept from the range trigger, so a case that mixes the two kinds differs in the
    // type and what belongs to it, and not in the channel.
    DMXTrigBytes trigger;
    trigger.mode = 1;
    trigger.first = 3;
    trigger.second = 0;
    trigger.ruleCount = 0;
    trigger.texts = Texts({"Fader"});
    return trigger;
}

DMXTrigBytes ActOnChange()
{
    // The second text is the action and not a rule, which is why ruleCount is 0 although a text
    // follows the name. The 500 in first is read back as the delay.
    DMXTrigBytes trigger;
    trigger.mode = 2;
    trigger.first = 500;
    trigger.second = 0;
    trigger.ruleCount = 0;
    trigger.texts = Texts({"Fader", "GO 1"});
    return trigger;
}

// A button "Go" that toggles cue 1.50 in playback 1 with fades of 1 and 2; fn 0 makes it a rule list.
struct TriggerBytes {
    int fn = 3;
    int target = 3;
    // The cue number in hundredths: 150 is cue 1.50. It is read back as the text "150" in param1.
    int64_t parameter = 150;
    int64_t value = 0;
    float fadeUpTime = 1;
    float fadeDownTime = 2;
    int recordHoldTime = 0;
    int optionFlags = 2;
    int playbackIndex = 1;
    // Goes with texts: the quick function here has nine texts and no rules, while RuleList has the
    // name and one rule. A case that switches between the two must set both.
    int ruleCount = 0;
    QByteArray texts = Texts({"Go", "", "", "", "", "", "", "", ""});

    QByteArray Record() const
    {
        // Eight colours of four bytes each, the same in every record built here, so the colours
        // never make two triggers differ.
        QByteArray colors;
        for (int i = 0; i < 8; ++i)
            colors += Bytes({0, 0, 0, 0xFF});
        // The fixed part is 64 bytes: 16 up to the value, 32 of colours, 8 of fades, 2 zeros and 6
        // single bytes ending in the rule count.
        return Bytes({'T', '2', fn, target}) + LittleEndian(parameter, 4) + Zeros(4) + LittleEndian(value, 4) + colors +
               Single(fadeUpTime) + Single(fadeDownTime) + Zeros(2) +
               Bytes({recordHoldTime, optionFlags, playbackIndex, 0, 1, ruleCount}) + texts;
    }
};

TriggerBytes RuleList()
{
    // The fields of the quick function are cleared rather than left at the button's defaults.
    // INT32_MIN is the parameter when there is none, and it reads back as "-2147483648".
    TriggerBytes trigger;
    trigger.fn = 0;
    trigger.target = 0;
    trigger.parameter = INT32_MIN;
    trigger.optionFlags = 0;
    trigger.playbackIndex = 0;
    trigger.fadeUpTime = 0;
    trigger.fadeDownTime = 0;
    trigger.ruleCount = 1;
    trigger.texts = Texts({"Start", "R1"});
    return trigger;
}

// ---------------------------------------------------------------- fields read back

template <class Integer>
    requires std::is_integral_v<Integer>
QString Text(Integer value)
{
    // Widening to 64 bits makes small types print as numbers rather than characters, a bool as "1"
    // or "0", and a uint32_t without turning negative. The constraint leaves floats and byte
    // arrays to the overloads below.
    return QString::number(int64_t(value));
}

QString Text(float value)
{
    // The default format drops trailing zeros, so a fade of 4 is "4" and one of 1.5 is "1.5".
    // Expected values in the cases have to be written that way.
    return QString::number(double(value));
}

QString Text(const QByteArray &bytes)
{
    // Lowercase hex, two digits to a byte: the mask 80 40 reads as "8040".
    return QString::fromLatin1(bytes.toHex());
}

QString Text(const QStringList &texts)
{
    return texts.join(u'|');
}

// Turns an object into texts by field name, so that two objects can be compared and a mismatch
// named. The names are the keys that the cases use in users. A field missing here is not checked
// by the test, so a new field of a resource should be added to its branch.
Fields FieldsOf(const Resource &res)
{
    if (const auto *t = dynamic_cast<const TimerResource *>(&res)) {
        // The seconds are turned into texts first and joined afterwards, so 5 and 65 read as
        // "5|65".
        QStringList hourly;
        for (const int16_t second : t->hourlySchedule)
            hourly << Text(second);
        return {{"name", t->name},
                {"enabled", Text(t->enabled)},
                {"timerType", Text(t->timerType)},
                {"time", Text(t->time)},
                {"offType", Text(t->offType)},
                {"offTime", Text(t->offTime)},
                {"repeatSeconds", Text(t->repeatSeconds)},
                {"hourlySchedule", Text(hourly)},
                {"activateAction", t->activateAction},
                {"deactivateAction", t->deactivateAction},
                {"dayType", Text(t->dayType)},
                {"day1_dotw", Text(t->day1_dotw)},
                {"day1_weeks", Text(t->day1_weeks)},
                {"day1_months", Text(t->day1_months)},
                {"day1_days", Text(t->day1_days)},
                {"day1_year", Text(t->day1_year)},
                {"day2_dotw", Text(t->day2_dotw)},
                {"day2_weeks", Text(t->day2_weeks)},
                {"day2_months", Text(t->day2_months)},
                {"day2_days", Text(t->day2_days)},
                {"day2_year", Text(t->day2_year)}};
    }
    if (const auto *c = dynamic_cast<const CueResource *>(&res)) {
        // The recording is held through a pointer that may be null. That case reads as "none",
        // which no hex text can equal, so a lost recording is told apart from an empty one.
        return {{"type", Text(c->type)},
                {"channels", Text(c->channels)},
                {"mask", Text(c->mask)},
                {"levels", Text(c->levels)},
                {"fadeUpTime", Text(c->fadeUpTime)},
                {"fadeUpDelay", Text(c->fadeUpDelay)},
                {"fadeDownTime", Text(c->fadeDownTime)},
                {"fadeDownDelay", Text(c->fadeDownDelay)},
                {"followTime", Text(c->followTime)},
                {"linkCue", Text(c->linkCue)},
                {"name", c->name},
                {"action", c->action},
                {"rules", Text(c->rules)},
                {"streamData", c->streamData ? Text(*c->streamData) : QStringLiteral("none")},
                {"streamDuration", Text(c->streamDuration)},
                {"streamMode", Text(c->streamMode)},
                {"streamTrimBegin", Text(c->streamTrimBegin)},
                {"streamTrimEnd", Text(c->streamTrimEnd)}};
    }
    if (const auto *d = dynamic_cast<const DMXTrigResource *>(&res)) {
        // The fields are read whatever the mode is, including those the mode does not use. That is
        // why cases with a submaster or a script also expect values for the range.
        return {{"action", d->action},
                {"channel", Text(d->channel)},
                {"delay", Text(d->delay)},
                {"invert", Text(d->invert)},
                {"mode", Text(d->mode)},
                {"name", d->name},
                {"playback", Text(d->playback)},
                {"rangeHigh", Text(d->rangeHigh)},
                {"rangeLow", Text(d->rangeLow)},
                {"rules", Text(d->rules)}};
    }
    if (const auto *st = dynamic_cast<const StationResource *>(&res)) {
        // The colours are added in a loop afterwards, so the map is a variable here and not
        // returned at once as in the other branches.
        Fields fields{{"name", st->name()},
                      {"style", st->style()},
                      {"driverID", Text(st->driverID())},
                      {"hubID", Text(st->hubID())},
                      {"station", Text(st->station())},
                      {"color", Text(st->colorID())},
                      {"sizeID", Text(st->sizeID())},
                      {"buttons", Text(st->buttons())},
                      {"contacts", Text(st->contacts())},
                      {"outputs", Text(st->outputs())},
                      {"ports", Text(st->ports())},
                      {"hasPages", Text(st->hasPages())},
                      {"webAccess", Text(st->webAccess())},
                      {"userName", st->userName()},
                      {"password", st->password()},
                      {"zone", st->zone()},
                      {"viewportWidth", Text(st->viewportWidth())},
                      {"viewportHeight", Text(st->viewportHeight())},
                      {"viewportScaleMode", Text(st->viewportScaleMode())},
                      // A setting of the card's this program does not know.
                      {"lampTest", st->config()->GetStringValue(QStringLiteral("lampTest"), QStringLiteral("<none>"))}};
        // Keys run from "color0" upwards. The values are hex without leading zeros, so 0x00ABCDEF
        // reads as "abcdef".
        for (int i = 0; i < StationResource::kIndicatorCount; ++i)
            fields.insert(QStringLiteral("color%1").arg(i), QString::number(st->colors(i), 16));
        return fields;
    }
    if (const auto *b = dynamic_cast<const TriggerResource *>(&res)) {
        QStringList colors;
        for (const uint32_t color : b->colors)
            colors << Text(color);
        return {{"fn", Text(b->fn)},
                {"target", Text(b->target)},
                {"param1", b->param1},
                {"value", Text(b->value)},
                {"optionFlags", Text(b->optionFlags)},
                {"playbackIndex", Text(b->playbackIndex)},
                {"fadeUpTime", Text(b->fadeUpTime)},
                {"fadeDownTime", Text(b->fadeDownTime)},
                {"recordHoldTime", Text(b->recordHoldTime)},
                {"indicatorMode", Text(b->indicatorMode)},
                {"colors", Text(colors)},
                {"name", b->name},
                {"rules", Text(b->rules)}};
    }
    // A kind without a branch gives an empty map. The test then stops at its first comparison,
    // since the two records would look alike.
    return {};
}

// ---------------------------------------------------------------- the cases

// A station's settings file as a touch screen's card holds it, key by key.
struct StationText {
    // Values are kept just as they stand in the file, so texts include their quotation marks and
    // numbers have none. A case that changes a text has to write the quotes too.
    QByteArray name = "\"Lobby\"";
    QByteArray style = "\"Tessel\"";
    QByteArray driverID = "4";
    QByteArray hubID = "2";
    QByteArray station = "3";
    QByteArray color = "1";
    QByteArray buttons = "-1";
    QByteArray contacts = "4";
    QByteArray outputs = "2";
    QByteArray ports = "1";
    QByteArray hasPages = "1";
    QByteArray webAccess = "1";
    QByteArray userName = "\"front\"";
    QByteArray password = "\"desk\"";
    QByteArray zone = "\"Stage\"";
    QByteArray viewportWidth = "640";
    QByteArray viewportHeight = "400";
    QByteArray viewportScaleMode = "4";
    QByteArray user1Color = "\"FF000000\"";
    QByteArray onColor = "\"00FF0000\"";
    QByteArray offColor = "\"0000FF00\"";
    // Lines of the card's the program neither reads nor writes.
    QByteArray rest;

    QByteArray Text() const
    {
        QByteArray text;
        const auto line = [&text](const char *key, const QByteArray &value) {
            // An empty value leaves out the whole line. Cases use this to make a file that lacks a
            // key, which is not the same as a key set to an empty text; the latter would still
            // have its quotes.
            if (!value.isEmpty())
                text += QByteArray(key) + " = " + value + ";\n";
        };
        line("name", name);
        line("style", style);
        line("driverID", driverID);
        line("hubID", hubID);
        line("station", station);
        line("color", color);
        line("buttons", buttons);
        line("contacts", contacts);
        line("outputs", outputs);
        line("ports", ports);
        line("hasPages", hasPages);
        line("webAccess", webAccess);
        line("userName", userName);
        line("password", password);
        line("zone", zone);
        line("viewportWidth", viewportWidth);
        line("viewportHeight", viewportHeight);
        line("viewportScaleMode", viewportScaleMode);
        line("user1Color", user1Color);
        line("onColor", onColor);
        line("offColor", offColor);
        // The extra lines are appended as they are, so they must bring their own semicolon and
        // newline.
        return text + rest;
    }
};

// Each call starts from the default settings, so a case names just what differs. Unlike the
// helpers for the binary records, it returns the finished text and not the struct.
QByteArray StationWith(const std::function<void(StationText &)> &change)
{
    StationText station;
    change(station);
    return station.Text();
}

// The card a device restarted on: another colour, web access, viewport, zone and counts, and a
// setting this program does not know.
QByteArray OtherCard()
{
    return StationWith([](StationText &s) {
        s.color = "2";
        s.contacts = "8";
        s.webAccess = "0";
        // Clearing these two drops the login's keys from the file, in line with web access being
        // off. Name, style, driver, hub, station number, outputs and pages stay as in the default
        // file.
        s.userName = {};
        s.password = {};
        s.zone = "\"House\"";
        s.viewportWidth = "1024";
        s.viewportHeight = "768";
        s.viewportScaleMode = "2";
        s.onColor = "\"11223300\"";
        s.rest = "lampTest = \"on\";\n";
    });
}

struct UnitCase {
    // Also used as the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char *name;
    // An empty object of the kind, as a page makes it to read a file into.
    std::function<std::shared_ptr<Resource>()> make;
    // The record the user's edits began from.
    QByteArray base;
    // The user's edit of one field.
    std::function<void(Resource &)> user;
    // What the other client stored meanwhile.
    QByteArray other;
    // The fields that end up other than the other client's record has them: the user's.
    Fields users;
};

// GoogleTest finds this through the type's namespace and prints the case's name. Otherwise it
// would fall back to dumping the struct's raw bytes.
void PrintTo(const UnitCase &c, std::ostream *out)
{
    *out << c.name;
}

template <class Kind>
std::function<void(Resource &)> Edit(std::function<void(Kind &)> edit)
{
    // The cast to a reference throws std::bad_cast if the case's make builds another kind, so a
    // wrong pairing fails instead of passing unnoticed. Kind has to be spelled out in the cases
    // because it cannot be deduced from a lambda; it also fixes the type of the lambda's auto
    // parameter.
    return [edit](Resource &res) { edit(dynamic_cast<Kind &>(res)); };
}

template <class Kind>
std::shared_ptr<Resource> Make()
{
    // A new object on every call: the test needs three separate ones for each case.
    return std::make_shared<Kind>();
}

TimerBytes TimerWith(const std::function<void(TimerBytes &)> &change)
{
    // The change always applies to the default timer. The helpers below take their starting record
    // as an argument instead, because cues and triggers come in more than one kind.
    TimerBytes timer;
    change(timer);
    return timer;
}

CueBytes CueWith(CueBytes cue, const std::function<void(CueBytes &)> &change)
{
    // cue is a copy, so the caller's struct is left alone and the result can go straight on to
    // Record().
    change(cue);
    return cue;
}

DMXTrigBytes DMXTrigWith(DMXTrigBytes trigger, const std::function<void(DMXTrigBytes &)> &change)
{
    change(trigger);
    return trigger;
}

TriggerBytes TriggerWith(TriggerBytes trigger, const std::function<void(TriggerBytes &)> &change)
{
    change(trigger);
    return trigger;
}

// The cue of the other client: 32 channels, channel 32 at 50 besides the others.
CueBytes ThirtyTwoChannels(CueBytes cue)
{
    // Three fields change together to keep the record readable: 32 channels take 4 mask bytes and
    // 32 levels. Channel 32 is bit index 31, the lowest bit of the fourth byte, hence 0x01.
    cue.channels = 32;
    cue.mask = Bytes({0x80, 0x40, 0x00, 0x01});
    cue.levels = SixteenLevels({{1, 255}, {10, 128}, {32, 50}}, 32);
    return cue;
}

// The other client's timer: on a pattern of Monday to Friday in every month, day and year.
TimerBytes Weekdays(TimerBytes timer)
{
    timer.dayType = 2;
    // 124 is 0x7C, five of the seven day bits that 0xFE holds. 0xFFF0 has 12 bits set for the
    // months and 0xFFFFFFFE has 31 for the days. Being a pattern, these go out highest byte first.
    timer.day1 = TimerDay(124, 0, 0xFFF0, 0xFFFFFFFE, 0xFFFFFFFF, true);
    timer.day2 = TimerDay(0, 0, 0, 0, 0, true);
    return timer;
}

// These must stay above the table, which copies them: globals in one source file are initialized
// from top to bottom.
const QByteArray kTimer = TimerBytes().Record();
const QByteArray kCue = CueBytes().Record();
const QByteArray kStream = StreamCue().Record();
const QByteArray kRange = DMXTrigBytes().Record();
const QByteArray kSubmaster = Submaster().Record();
const QByteArray kActOnChange = ActOnChange().Record();
const QByteArray kButton = TriggerBytes().Record();
const QByteArray kRuleList = RuleList().Record();

// Most units have cases of two sorts. In one the user edits a field while the other client changes
// its partner, and both end as the user's: time 5400 against type 1 gives 5400 with type 0. In the
// other the user edits something outside the unit, and the other client's values must come over
// together. The last member lists just the fields expected to differ from the other client's
// record.
const UnitCase kUnitCases[] = {
    // A timer's first time and how it is read.
    {"TimerTimeKeepsItsType", Make<TimerResource>, kTimer, Edit<TimerResource>([](auto &t) { t.time = 5400; }),
     TimerWith([](auto &t) { t.timerType = 1; }).Record(), {{"timerType", "0"}, {"time", "5400"}}},
    {"TimerTypeKeepsItsTime", Make<TimerResource>, kTimer, Edit<TimerResource>([](auto &t) { t.timerType = 2; }),
     TimerWith([](auto &t) { t.time = 1800; }).Record(), {{"timerType", "2"}, {"time", "3600"}}},
    {"TimerTimeTakenWhole", Make<TimerResource>, kTimer, Edit<TimerResource>([](auto &t) { t.offTime = 9000; }),
     TimerWith([](auto &t) {
         // The user edits the off time, which is another unit, so type 1 and -900 must arrive
         // together. The old 3600 read as type 1 would be a time that neither client set.
         t.timerType = 1;
         t.time = -900;
     }).Record(),
     {{"offTime", "9000"}}},
    // Its second time.
    {"TimerOffTimeKeepsItsType", Make<TimerResource>, kTimer, Edit<TimerResource>([](auto &t) { t.offTime = 9000; }),
     TimerWith([](auto &t) { t.offType = 2; }).Record(), {{"offType", "1"}, {"offTime", "9000"}}},
    {"TimerOffTypeKeepsItsTime", Make<TimerResource>, kTimer, Edit<TimerResource>([](auto &t) { t.offType = 3; }),
     TimerWith([](auto &t) { t.offTime = 600; }).Record(), {{"offType", "3"}, {"offTime", "7200"}}},
    {"TimerOffTakenWhole", Make<TimerResource>, kTimer, Edit<TimerResource>([](auto &t) { t.time = 5400; }),
     TimerWith([](auto &t) {
         // The mirror of the case above: the first time is edited, and the second one comes over
         // as type 2 with 600.
         t.offType = 2;
         t.offTime = 600;
     }).Record(),
     {{"time", "5400"}}},
    // Its repetition and hourly schedule.
    {"TimerScheduleKeepsTheHourlyRepeat", Make<TimerResource>, kTimer,
     Edit<TimerResource>([](auto &t) { t.hourlySchedule = {5, 65, 125}; }),
     TimerWith([](auto &t) { t.repeat = 60; }).Record(), {{"repeatSeconds", "-1"}, {"hourlySchedule", "5|65|125"}}},
    {"TimerRepeatKeepsItsSchedule", Make<TimerResource>, kTimer,
     Edit<TimerResource>([](auto &t) { t.repeatSeconds = 30; }),
     TimerWith([](auto &t) { t.hourly = LittleEndian(0, 2) + LittleEndian(1800, 2) + Bytes({0xFF, 0xFF}); }).Record(),
     {{"repeatSeconds", "30"}, {"hourlySchedule", "5|65"}}},
    {"TimerRepeatTakenWhole", Make<TimerResource>, kTimer, Edit<TimerResource>([](auto &t) { t.name = "Typed"; }),
     TimerWith([](auto &t) { t.repeat = 120; }).Record(), {{"name", "Typed"}}},
    // Its days.
    {"TimerFirstDateKeepsTheSecond", Make<TimerResource>, kTimer,
     Edit<TimerResource>([](auto &t) { t.day1_months = 10; }),
     TimerWith([](auto &t) { t.day2 = TimerDay(0, 0, 0, 4, 0xFFFFFFFF); }).Record(),
     {{"day1_months", "10"}, {"day2_days", "0"}}},
    {"TimerDateKeepsItsDayType", Make<TimerResource>, kTimer, Edit<TimerResource>([](auto &t) { t.day2_year = 125; }),
     Weekdays(TimerBytes()).Record(),
     {{"dayType", "1"},
      {"day1_dotw", "254"},
      {"day1_weeks", "0"},
      {"day1_months", "11"},
      {"day1_days", "24"},
      {"day1_year", "119"},
      {"day2_dotw", "0"},
      {"day2_weeks", "0"},
      {"day2_months", "0"},
      {"day2_days", "0"},
      {"day2_year", "125"}}},
    {"TimerDaysTakenWhole", Make<TimerResource>, kTimer,
     Edit<TimerResource>([](auto &t) { t.activateAction = "GO 2"; }), Weekdays(TimerBytes()).Record(),
     {{"activateAction", "GO 2"}}},

    // A cue's channels, mask and levels.
    {"CueLevelKeepsItsChannelsAndMask", Make<CueResource>, kCue,
     Edit<CueResource>([](auto &c) { c.levels[0] = char(100); }), ThirtyTwoChannels(CueBytes()).Record(),
     {{"channels", "16"}, {"mask", "8040"}, {"levels", Text(SixteenLevels({{1, 100}, {10, 128}}))}}},
    {"CueMaskKeepsItsLevels", Make<CueResource>, kCue, Edit<CueResource>([](auto &c) { c.mask[0] = char(0xC0); }),
     CueWith(CueBytes(), [](auto &c) { c.levels = SixteenLevels({{1, 255}, {10, 200}}); }).Record(),
     {{"mask", "c040"}, {"levels", Text(SixteenLevels({{1, 255}, {10, 128}}))}}},
    {"CueChannelsTakenWhole", Make<CueResource>, kCue, Edit<CueResource>([](auto &c) { c.fadeUpTime = 4; }),
     ThirtyTwoChannels(CueBytes()).Record(), {{"fadeUpTime", "4"}}},
    // Its rules, and the action an older record keeps as its first rule.
    {"CueRulesKeepTheirOwn", Make<CueResource>, kCue, Edit<CueResource>([](auto &c) { c.rules << "R2"; }),
     CueWith(CueBytes(), [](auto &c) { c.texts = Texts({"A", "GO", "R"}); }).Record(), {{"rules", "R|R2"}}},
    {"CueRulesTakenWhole", Make<CueResource>, kCue, Edit<CueResource>([](auto &c) { c.name = "Typed"; }),
     CueWith(CueBytes(), [](auto &c) { c.texts = Texts({"A", "GO", "R"}); }).Record(), {{"name", "Typed"}}},
    // A stream cue's recording and its length.
    {"StreamRecordingKeepsItsDuration", Make<CueResource>, kStream,
     Edit<CueResource>([](auto &c) { c.streamData = Bytes({10, 11, 12, 13}); }),
     CueWith(StreamCue(), [](auto &c) { c.streamDuration = 120; }).Record(),
     {{"streamData", "0a0b0c0d"}, {"streamDuration", "80"}}},
    {"StreamDurationKeepsItsRecording", Make<CueResource>, kStream,
     Edit<CueResource>([](auto &c) { c.streamDuration = 40; }),
     CueWith(StreamCue(), [](auto &c) { c.stream = Bytes({9, 9}); }).Record(),
     {{"streamData", "010203"}, {"streamDuration", "40"}}},
    {"StreamTakenWhole", Make<CueResource>, kStream, Edit<CueResource>([](auto &c) { c.streamMode = 1; }),
     CueWith(StreamCue(),
             [](auto &c) {
                 // The stream mode is not part of the recording's unit, so the two bytes 09 09 are
                 // expected with their own length of 120 and not with the old 80.
                 c.stream = Bytes({9, 9});
                 c.streamDuration = 120;
             })
         .Record(),
     {{"streamMode", "1"}}},
    // Its trim points.
    {"TrimStartKeepsItsEnd", Make<CueResource>, kStream, Edit<CueResource>([](auto &c) { c.streamTrimBegin = 10; }),
     CueWith(StreamCue(), [](auto &c) { c.trimEnd = 60; }).Record(),
     {{"streamTrimBegin", "10"}, {"streamTrimEnd", "80"}}},
    {"TrimEndKeepsItsStart", Make<CueResource>, kStream, Edit<CueResource>([](auto &c) { c.streamTrimEnd = 70; }),
     CueWith(StreamCue(), [](auto &c) { c.trimBegin = 5; }).Record(),
     {{"streamTrimBegin", "0"}, {"streamTrimEnd", "70"}}},
    {"TrimTakenWhole", Make<CueResource>, kStream, Edit<CueResource>([](auto &c) { c.streamDuration = 40; }),
     CueWith(StreamCue(),
             [](auto &c) {
                 // The duration belongs with the recording and not with the trim points. Editing
                 // it therefore leaves 5 and 60 to come from the other client.
                 c.trimBegin = 5;
                 c.trimEnd = 60;
             })
         .Record(),
     {{"streamDuration", "40"}}},

    // A DMX trigger's type, its range and its inversion.
    {"RangeLowKeepsItsHigh", Make<DMXTrigResource>, kRange, Edit<DMXTrigResource>([](auto &d) { d.rangeLow = 50; }),
     DMXTrigWith(DMXTrigBytes(), [](auto &d) { d.second = 255; }).Record(),
     {{"rangeLow", "50"}, {"rangeHigh", "200"}}},
    {"TypeKeepsItsRange", Make<DMXTrigResource>, kRange,
     Edit<DMXTrigResource>([](auto &d) { d.mode = DMXTrigResource::kSubmaster; }),
     DMXTrigWith(DMXTrigBytes(),
                 [](auto &d) {
                     // The user only changes the type, yet the range of 100 to 200 is expected to
                     // stay and the other client's 10 to 20 to be dropped.
                     d.first = 10;
                     d.second = 20;
                 })
         .Record(),
     {{"mode", "1"}, {"rangeLow", "100"}, {"rangeHigh", "200"}}},
    {"InvertKeepsItsType", Make<DMXTrigResource>, kSubmaster, Edit<DMXTrigResource>([](auto &d) { d.invert = true; }),
     DMXTrigBytes().Record(),
     // The submaster's record carries no range: the object keeps the one it was made with. The range
     // trigger's record carries no playback: the submaster keeps its own.
     {{"mode", "1"}, {"invert", "1"}, {"rangeLow", "128"}, {"rangeHigh", "255"}, {"playback", "3"}}},
    {"TypeTakenWhole", Make<DMXTrigResource>, kRange, Edit<DMXTrigResource>([](auto &d) { d.channel = 13; }),
     DMXTrigWith(Submaster(), [](auto &d) { d.invert = 1; }).Record(), {{"channel", "13"}}},
    {"RangeTakenWhole", Make<DMXTrigResource>, kRange, Edit<DMXTrigResource>([](auto &d) { d.name = "Typed"; }),
     DMXTrigWith(DMXTrigBytes(),
                 [](auto &d) {
                     // The same record from the other client as in TypeKeepsItsRange, but with the
                     // name edited: this time 10 and 20 are expected.
                     d.first = 10;
                     d.second = 20;
                 })
         .Record(),
     {{"name", "Typed"}}},
    // Rules only a range trigger stores: edited, they keep the type they were written for.
    {"RulesKeepTheirType", Make<DMXTrigResource>, kRange, Edit<DMXTrigResource>([](auto &d) { d.rules = {"R2"}; }),
     Submaster().Record(),
     {{"mode", "0"}, {"invert", "0"}, {"rangeLow", "100"}, {"rangeHigh", "200"}, {"rules", "R2"}}},
    {"PlaybackKeepsItsType", Make<DMXTrigResource>, kSubmaster, Edit<DMXTrigResource>([](auto &d) { d.playback = 5; }),
     DMXTrigBytes().Record(), {{"mode", "1"}, {"invert", "0"}, {"rangeLow", "128"}, {"rangeHigh", "255"}, {"playback", "5"}}},
    {"ScriptKeepsItsType", Make<DMXTrigResource>, kActOnChange,
     Edit<DMXTrigResource>([](auto &d) { d.action = "GO 2"; }), Submaster().Record(),
     {{"mode", "2"}, {"invert", "0"}, {"rangeLow", "128"}, {"rangeHigh", "255"}, {"action", "GO 2"}, {"delay", "500"}}},
    {"EditedRulesTakeTheOtherClientsRange", Make<DMXTrigResource>, kRange,
     Edit<DMXTrigResource>([](auto &d) { d.rules = {"R2"}; }),
     DMXTrigWith(DMXTrigBytes(), [](auto &d) { d.second = 250; }).Record(), {{"rules", "R2"}}},

    // A button's quick function.
    {"LevelKeepsItsTarget", Make<TriggerResource>, kButton, Edit<TriggerResource>([](auto &b) { b.value = 255; }),
     TriggerWith(TriggerBytes(), [](auto &b) { b.target = 1; }).Record(), {{"target", "3"}, {"value", "255"}}},
    {"FadeKeepsItsParameter", Make<TriggerResource>, kButton, Edit<TriggerResource>([](auto &b) { b.fadeUpTime = 4; }),
     TriggerWith(TriggerBytes(), [](auto &b) { b.parameter = 12; }).Record(),
     {{"fadeUpTime", "4"}, {"param1", "150"}}},
    {"FunctionTakenWhole", Make<TriggerResource>, kButton, Edit<TriggerResource>([](auto &b) { b.name = "Typed"; }),
     TriggerWith(TriggerBytes(),
                 [](auto &b) {
                     // All nine fields from the function to the hold time differ from the default
                     // button, so one left behind from the user's object would show up in the
                     // comparison.
                     b.fn = 1;
                     b.target = 0;
                     b.parameter = 5;
                     b.value = 128;
                     b.optionFlags = 1;
                     b.playbackIndex = 2;
                     b.fadeUpTime = 0;
                     b.fadeDownTime = 0;
                     b.recordHoldTime = 3;
                 })
         .Record(),
     {{"name", "Typed"}}},
    // A button runs its rules or its quick function: edited rules keep it running rules.
    {"RulesKeepTheRuleList", Make<TriggerResource>, kRuleList, Edit<TriggerResource>([](auto &b) { b.rules = {"R2"}; }),
     TriggerWith(RuleList(),
                 [](auto &b) {
                     // Turns the rule list into the button that toggles cue 1.50; the rule count
                     // and the texts must change along with the function. Option flags, playback
                     // and fades stay 0 as in RuleList, which is why the expected fields do not
                     // mention them.
                     b.fn = 3;
                     b.target = 3;
                     b.parameter = 150;
                     b.ruleCount = 0;
                     b.texts = Texts({"Start", "", "", "", "", "", "", "", ""});
                 })
         .Record(),
     {{"fn", "0"}, {"target", "0"}, {"param1", "-2147483648"}, {"rules", "R2"}}},

    // A station's settings: its name and every other setting alone, the keys that mean something
    // only together as one.
    {"StationNameLeavesTheCardsOtherSettings", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { ASSERT_TRUE(s.name("Foyer")); }), OtherCard(), {{"name", "Foyer"}}},
    {"StationZoneAlone", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { ASSERT_TRUE(s.zone("Cues")); }), OtherCard(), {{"zone", "Cues"}}},
    {"StationHousingColourAlone", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { s.colorID(3); }), OtherCard(), {{"color", "3"}}},
    {"LoginKeepsItsWebAccess", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { ASSERT_TRUE(s.userName("stage")); }), OtherCard(),
     {{"webAccess", "1"}, {"userName", "stage"}, {"password", "desk"}}},
    // Both changed the unit: the user's value, the other client's password not with it.
    {"PasswordBothChangedTakesTheUsersLogin", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { ASSERT_TRUE(s.password("mine")); }),
     StationWith([](StationText &s) {
         // The zone is changed as well, to show that only the login stays the user's: "House" is
         // expected beside "front" and "mine".
         s.userName = "\"theirs\"";
         s.password = "\"theirs\"";
         s.zone = "\"House\"";
     }),
     {{"userName", "front"}, {"password", "mine"}}},
    {"ViewportWidthKeepsItsHeightAndScale", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { s.viewportWidth(800); }), OtherCard(),
     {{"viewportWidth", "800"}, {"viewportHeight", "400"}, {"viewportScaleMode", "4"}}},
    {"CountsKeepTheirStyle", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { s.outputs(6); }),
     StationWith([](StationText &s) {
         // Made by hand because OtherCard leaves the style alone. Style and contacts are expected
         // to stay with the user's outputs of 6, while the colour, a setting by itself, becomes 2.
         s.style = "\"Custom\"";
         s.contacts = "8";
         s.color = "2";
     }),
     {{"outputs", "6"}, {"style", "Tessel"}, {"contacts", "4"}}},
    // Only Add Pages and turning back write it: the other client's counts stay.
    {"PagesGoAlone", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { s.hasPages(false); }), OtherCard(), {{"hasPages", "0"}}},
    {"OneIndicatorColourKeepsThePalette", Make<StationResource>, StationText().Text(),
     Edit<StationResource>([](auto &s) { s.colors(0, 0x00ABCDEF); }), OtherCard(),
     {{"color0", "abcdef"}, {"color4", "ff00"}}},
    // A key the file lacked that the user set is the user's; the keys of its unit that neither the
    // file as read nor the user's settings hold keep what the other client set.
    {"ANewKeyLeavesTheKeysOfItsUnitNoSideHeld", Make<StationResource>,
     StationWith([](StationText &s) {
         // Without these keys in the base, the width of 800 is the user's and the height and scale
         // come from the other card as 768 and 2. When the base does hold them, as in
         // ViewportWidthKeepsItsHeightAndScale, they stay at 400 and 4.
         s.viewportWidth = {};
         s.viewportHeight = {};
         s.viewportScaleMode = {};
     }),
     Edit<StationResource>([](auto &s) { s.viewportWidth(800); }), OtherCard(), {{"viewportWidth", "800"}}},
};

class EditsOverUnitsTest : public testing::TestWithParam<UnitCase> {};

// Reads the base and the other client's record, builds the expected fields from the latter with
// the case's users put on top, then edits a second copy of the base, merges and compares.
TEST_P(EditsOverUnitsTest, TheUsersUnitStaysWholeAndEveryOtherTakesTheOtherClients)
{
    const UnitCase &c = GetParam();
    const std::shared_ptr<Resource> base = c.make();
    base->StringValue(c.base);
    const std::shared_ptr<Resource> fresh = c.make();
    fresh->StringValue(c.other);
    // Checked before any field is read: a record that was not accepted would leave an object whose
    // fields say nothing about the merge.
    ASSERT_TRUE(base->valid);
    ASSERT_TRUE(fresh->valid);
    const Fields before = FieldsOf(*base);
    // Starting from the other client's fields means that a field the case does not mention is
    // still checked, and must equal the other client's.
    Fields expected = FieldsOf(*fresh);
    // Guards against a case whose other record equals the base, which could not tell a correct
    // merge from one that ignores the other client.
    ASSERT_NE(expected, before) << "the other client changed something";
    for (auto it = c.users.cbegin(); it != c.users.cend(); ++it) {
        // Catches a misspelt field name in a case, because assigning through operator[] would
        // silently add a new key.
        ASSERT_TRUE(expected.contains(it.key())) << it.key().toStdString();
        expected[it.key()] = it.value();
    }

    // A separate object read from the same bytes, so that the edit does not reach base, which the
    // merge needs in its unedited state.
    const std::shared_ptr<Resource> edited = c.make();
    edited->StringValue(c.base);
    // Some edits use ASSERT_TRUE on a setter's result. Inside the lambda that ends just the
    // lambda, and the test itself runs on with the failure recorded.
    c.user(*edited);
    ASSERT_NE(FieldsOf(*edited), before) << "the user changed something";
    // The result ends up in the first argument, so edited is read again afterwards.
    LayEditsOver(*edited, *base, *fresh);

    // Fields are compared one at a time with EXPECT_EQ, so a broken unit reports each wrong field
    // by name and does not stop at the first.
    const Fields merged = FieldsOf(*edited);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(merged.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

// The last argument replaces the numeric suffix with the case's name, so a single case can be
// picked by a test filter.
INSTANTIATE_TEST_SUITE_P(Units, EditsOverUnitsTest, testing::ValuesIn(kUnitCases),
                         [](const testing::TestParamInfo<UnitCase> &info) { return info.param.name; });

} // namespace
