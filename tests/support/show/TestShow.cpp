#include "TestShow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/LibConfig.h"
#include "model/MacroResource.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/QVRule.h"
#include "model/RuleResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"
#include "model/ZoneResource.h"

namespace TestShow {
namespace {

// Writes files below one show folder and remembers the first that failed.
class ShowFolderWriter {
public:
    explicit ShowFolderWriter(const QString &folder) : mFolder(QDir::cleanPath(folder)) {}

    void File(const QString &path, const QByteArray &bytes)
    {
        if (!mError.isEmpty())
            return;
        const QString full = mFolder + u'/' + path;
        QFile file(full);
        if (!QDir().mkpath(QFileInfo(full).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size() || !file.flush())
            mError = full;
    }
    void Folder(const QString &path)
    {
        if (mError.isEmpty() && !QDir().mkpath(mFolder + u'/' + path))
            mError = mFolder + u'/' + path;
    }
    // The record at its own file name, inside folder (which ends with "/").
    void Record(const QString &folder, const Resource &record) { File(folder + record.FileName(), record.StringValue()); }

    QString error() const { return mError; }

private:
    QString mFolder;
    QString mError;
};

// One bit per channel from channel 1, most significant bit first.
QByteArray ChannelMask(qsizetype bytes, int firstChannels)
{
    QByteArray mask(bytes, '\0');
    for (int channel = 1; channel <= firstChannels; ++channel)
        mask[(channel - 1) / 8] = char(uchar(mask[(channel - 1) / 8]) | (0x80 >> ((channel - 1) % 8)));
    return mask;
}

// The show's values are fixed texts and numbers under plain names: a refusal is a broken fixture.
void Taken(bool taken)
{
    if (!taken)
        qFatal("the test show's configuration refused a value");
}

QString GoCommand(int64_t number)
{
    return QStringLiteral("GO %1").arg(number);
}

QByteArray ShowConfig()
{
    LibConfig::Config show;
    Taken(show.SetStringValue(QStringLiteral("description"), QString::fromLatin1(kDescription)));
    Taken(show.SetIntValue(QStringLiteral("dmx,universeCount"), kUniverseCount));
    Taken(show.SetIntValue(QStringLiteral("dmx,channelCount"), kChannelCount));
    for (int64_t universe = 0; universe < kUniverseCount; ++universe)
        Taken(show.SetIntValue(QStringLiteral("dmx,universes,%1,channels").arg(universe), kChannelCount / kUniverseCount));
    // Ports A and C receive, B and D send, as the generic model's ports can.
    for (int port = 0; port < 4; ++port) {
        Taken(show.SetIntValue(QStringLiteral("dmx,ports,%1,universe").arg(port), port / 2 + 1));
        Taken(show.SetIntValue(QStringLiteral("dmx,ports,%1,direction").arg(port), port % 2 == 0 ? 1 : 2));
    }
    // The General and LCD Display pages' settings, none of them at its default.
    Taken(show.SetIntValue(QStringLiteral("audio,volume"), kAudioVolume));
    Taken(show.SetStringValue(QStringLiteral("kelscript,udpReceive"), QStringLiteral("local")));
    Taken(show.SetStringValue(QStringLiteral("station,onColor"), QStringLiteral("FFFF00")));
    Taken(show.SetIntValue(QStringLiteral("smpte,skipEnable"), 1));
    Taken(show.SetIntValue(QStringLiteral("smpte,skipSeconds"), 120));
    Taken(show.SetStringValue(QStringLiteral("web,corsOrigin"), QStringLiteral("*")));
    const char *corners[] = {"top-left", "top-right", "bottom-left", "bottom-right"};
    for (int corner = 0; corner < 4; ++corner)
        Taken(show.SetIntValue(QStringLiteral("lcd,%1").arg(QLatin1String(corners[corner])), kLCDFields[corner]));
    Taken(show.SetIntValue(QStringLiteral("lcd,backlight"), kLCDBacklight));
    return show.StringValue(0);
}

QByteArray VariablesConfig()
{
    LibConfig::Config variables;
    Taken(variables.SetStringValue(QStringLiteral("variables,0,name"), kVariables[0]));
    Taken(variables.SetStringValue(QStringLiteral("variables,0,value"), QStringLiteral("1")));
    Taken(variables.SetStringValue(QStringLiteral("variables,1,name"), kVariables[1]));
    Taken(variables.SetStringValue(QStringLiteral("variables,1,value"), QString()));
    Taken(variables.SetBoolValue(QStringLiteral("variables,1,non-volatile"), true));
    return variables.StringValue(0);
}

// The blank layout the stations page writes for a new station of the style: a "Marlowen" gets its
// one station control, a "Tessel" an empty page. The program has no writer of layouts of its own.
QByteArray BlankLayout(const StationResource &station)
{
    if (station.style() == QLatin1String("Tessel"))
        return "{ \"background\":\"#69c\", \"controls\":[] }\n";
    return "{ \"background\":\"#fff\", \"controls\":[{ \"x\":16, \"y\":16, \"type\":\"qvMarlowen\", \"width\":196, "
           "\"height\":324, \"numButtons\":"
           + QByteArray::number(station.buttons()) + ", \"stationColor\":" + QByteArray::number(station.colorID())
           + ", \"stationNumber\":1, \"svg_id\":\"BrevantStudioSvg1\" }] }\n";
}

StationResource Station(int64_t number)
{
    StationResource station(number);
    switch (number) {
    case 0:
        Taken(station.name(QStringLiteral("Controller")));
        station.driverID(0);
        break;
    case 1:
    case 2:
        Taken(station.name(number == 1 ? QStringLiteral("Lobby") : QStringLiteral("Booth")));
        Taken(station.style(QStringLiteral("Marlowen")));
        station.driverID(1);
        station.station(number);
        station.buttons(number == 1 ? 8 : 6);
        break;
    default:
        Taken(station.name(QStringLiteral("Foyer Screen")));
        Taken(station.style(QStringLiteral("Tessel")));
        station.driverID(4);
        station.station(number);
        station.buttons(-1);
        station.hasPages(true);
        station.viewportWidth(800);
        station.viewportHeight(480);
        break;
    }
    return station;
}

void WriteStation(ShowFolderWriter &out, int64_t number)
{
    const StationResource station = Station(number);
    const QString folder = QStringLiteral("stations/%1/").arg(number);
    out.Record(folder, station);
    // A paged station keeps its buttons in its page folders; the others in their own.
    QString buttonFolder = folder;
    if (station.hasPages()) {
        PageResource page(1);
        page.name = QStringLiteral("Welcome");
        buttonFolder = folder + QStringLiteral("p1/");
        out.Record(buttonFolder, page);
        TriggerResource button(1);
        button.name = QStringLiteral("Start");
        button.fn = TriggerResource::kRuleList;
        out.Record(buttonFolder, button);
        out.File(folder + QStringLiteral("html/1.layout"),
                 number == kPagedStation ? "{ \"background\":\"#69c\", \"controls\":[{ \"type\":\"button\", \"x\":" +
                                               QByteArray::number(kLayoutButtonX) +
                                               ", \"y\":80, \"width\":160, \"height\":60, \"buttonID\":1, "
                                               "\"text\":\"Start\" }] }\n"
                                         : BlankLayout(station));
        return;
    }
    for (int64_t n = 1; n <= station.buttons(); ++n) {
        TriggerResource button(n);
        button.resType = 0;
        out.Record(buttonFolder, button);
    }
    for (int64_t n = 1; n <= station.contacts(); ++n) {
        TriggerResource contact(n);
        contact.resType = 1;
        out.Record(folder, contact);
    }
    for (int64_t n = 1; n <= station.outputs(); ++n)
        out.Record(folder, OutputResource(n));
    for (int64_t n = 1; n <= station.ports(); ++n) {
        PortResource port;
        port.resID = n;
        out.Record(folder, port);
    }
    if (number == 1)
        out.File(folder + QStringLiteral("html/0.layout"), BlankLayout(station));
}

// A minimal PCM WAVE file: 8 kHz, 8 bits, mono, a tenth of a second of silence.
QByteArray SilentWave()
{
    constexpr quint32 kRate = 8000;
    const QByteArray samples(kRate / 10, char(0x80));
    const auto little = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xFF));
        return out;
    };
    // PCM, one channel, the rate, bytes per second, bytes per frame, bits per sample.
    const QByteArray format = little(1, 2) + little(1, 2) + little(kRate, 4) + little(kRate, 4) + little(1, 2)
                              + little(8, 2);
    const QByteArray body = "WAVEfmt " + little(quint32(format.size()), 4) + format + "data"
                            + little(quint32(samples.size()), 4) + samples;
    return "RIFF" + little(quint32(body.size()), 4) + body;
}

} // namespace

bool Write(const QString &showFolder, QString *error)
{
    ShowFolderWriter out(showFolder);
    out.File(QStringLiteral("show.cfg"), ShowConfig());
    out.File(QStringLiteral("variables.cfg"), VariablesConfig());

    for (const QString &stack : kCueStacks)
        out.Folder(QStringLiteral("cues/") + stack);
    for (const int64_t number : kMainCues) {
        CueResource cue(number);
        cue.name = QStringLiteral("Cue %1").arg(cue.IDString());
        cue.channels = 16;
        cue.mask = ChannelMask(2, 4);
        // The first cue brings channels 1-4 to full, the second to half.
        cue.levels = QByteArray(4, char(number == kMainCues[0] ? 255 : 128)) + QByteArray(12, '\0');
        cue.fadeUpTime = 3;
        cue.fadeDownTime = 3;
        out.Record(QStringLiteral("cues/%1/").arg(QString::fromLatin1(kMainStack)), cue);
    }

    ZoneResource zone(0);
    zone.mask = ChannelMask(ZoneResource::kMaskSize, 8);
    zone.playbackIndex = 1;
    out.Record(QStringLiteral("presets/%1/").arg(QString::fromLatin1(kZone)), zone);

    for (const Named &m : kMacros) {
        MacroResource macro(m.number);
        macro.name = QString::fromUtf8(m.name);
        macro.action = GoCommand(m.number);
        out.Record(QStringLiteral("macros/"), macro);
    }
    for (const Named &g : kGroups) {
        GroupResource group(g.number);
        group.name = QString::fromUtf8(g.name);
        group.mask(ChannelMask(2, 4));
        out.Record(QStringLiteral("groups/"), group);
    }
    for (const Named &t : kTimers) {
        TimerResource timer;
        timer.resID = t.number;
        timer.name = QString::fromUtf8(t.name);
        timer.activateAction = GoCommand(1);
        if (t.number == kTimers[0].number) {
            timer.timerType = 1; // at sunset
        } else if (t.number == kTimers[1].number) {
            timer.time = 20 * 3600;
            timer.offType = 1;
            timer.offTime = 23 * 3600 + 30 * 60;
            timer.deactivateAction = QStringLiteral("RELEASE 1");
        } else {
            timer.time = 9 * 3600;
            timer.offType = 1;
            timer.offTime = 17 * 3600;
            timer.repeatSeconds = 90;
            timer.activateAction = GoCommand(2);
            timer.dayType = TimerResource::kPatternDays;
            timer.day1_dotw = 0x7C; // Monday to Friday
            timer.day1_months = 0xFFF0; // every month
            timer.day1_days = 0xFFFFFFFEu; // every day of the month
            timer.day1_year = 0xFFFFFFFFu; // every year
        }
        out.Record(QStringLiteral("timers/"), timer);
    }
    for (const Named &r : kRules) {
        RuleResource rule;
        rule.resID = r.number;
        rule.name = QString::fromUtf8(r.name);
        // Whenever the system has powered on, then run a command line.
        QVRule text(rule.ruleStr);
        text.whenever = QVRulePhrase(QStringLiteral("W:101"));
        text.actions = {QVRulePhrase(QStringLiteral("T:901") + QVRulePhrase::kUnitSeparator + GoCommand(1))};
        rule.ruleStr = text.StringValue();
        out.Record(QStringLiteral("rules/"), rule);
    }
    for (const Named &d : kDMXTriggers) {
        DMXTrigResource trigger;
        trigger.resID = d.number;
        trigger.name = QString::fromUtf8(d.name);
        trigger.channel = 1;
        trigger.action = GoCommand(2);
        out.Record(QStringLiteral("dmxtriggers/"), trigger);
    }
    TimecodeResource event(kTimecodeEvent);
    event.name = QStringLiteral("Downbeat");
    event.action = GoCommand(2);
    out.Record(QStringLiteral("timecode/"), event);

    for (int64_t station = 0; station < kStationCount; ++station)
        WriteStation(out, station);

    out.File(QString::fromLatin1(kWebFile), "<!DOCTYPE html>\n<html><head><title>Demo</title></head>"
                                            "<body><p>Demo</p></body></html>\n");
    out.File(QString::fromLatin1(kAudioFile), SilentWave());

    if (error)
        *error = out.error();
    return out.error().isEmpty();
}

} // namespace TestShow
