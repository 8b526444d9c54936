// The tests' shared show: every file it writes reads back as a valid record of its kind and writes
// the same bytes again, its configuration files read the same with libconfig, and it holds what the
// whole-program test chooses in the editor window.
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <libconfig.h>

#include "TestShow.h"
#include "model/CueResource.h"
#include "model/DMXTrigResource.h"
#include "model/GroupResource.h"
#include "model/LibConfig.h"
#include "model/MacroResource.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/RuleResource.h"
#include "model/StationResource.h"
#include "model/TimecodeResource.h"
#include "model/TimerResource.h"
#include "model/TriggerResource.h"
#include "model/ZoneResource.h"

namespace {

// An empty record of the kind a file's name says, as the program's lists would make it.
std::shared_ptr<Resource> RecordForTestShowFile(const QString &name)
{
    // The part after the last dot, since cue names have a dot of their own: "1.00.cue" gives
    // "cue".
    const QString extension = name.section(u'.', -1);
    // Matched by its whole name and before the extensions, because the show's other .cfg files are
    // plain configuration and not records.
    if (name == QLatin1String("station.cfg"))
        return std::make_shared<StationResource>();
    // Cues and presets share one record class, as buttons and contacts do below.
    if (extension == QLatin1String("cue") || extension == QLatin1String("preset"))
        return std::make_shared<CueResource>();
    if (extension == QLatin1String("button") || extension == QLatin1String("contact"))
        return std::make_shared<TriggerResource>();
    // Pairs an extension with a function that makes the record, so that an object is built for the
    // matching row alone. The lambdas capture nothing and convert to function pointers; each wraps
    // its result in the base pointer because the return types have to match.
    const std::pair<const char *, std::shared_ptr<Resource> (*)()> kinds[] = {
        {"zone", [] { return std::shared_ptr<Resource>(std::make_shared<ZoneResource>()); }},
        {"macro", [] { return std::shared_ptr<Resource>(std::make_shared<MacroResource>()); }},
        {"group", [] { return std::shared_ptr<Resource>(std::make_shared<GroupResource>()); }},
        {"timer", [] { return std::shared_ptr<Resource>(std::make_shared<TimerResource>()); }},
        {"rule", [] { return std::shared_ptr<Resource>(std::make_shared<RuleResource>()); }},
        {"dmxtrig", [] { return std::shared_ptr<Resource>(std::make_shared<DMXTrigResource>()); }},
        {"tcevent", [] { return std::shared_ptr<Resource>(std::make_shared<TimecodeResource>()); }},
        {"output", [] { return std::shared_ptr<Resource>(std::make_shared<OutputResource>()); }},
        {"port", [] { return std::shared_ptr<Resource>(std::make_shared<PortResource>()); }},
        {"page", [] { return std::shared_ptr<Resource>(std::make_shared<PageResource>()); }},
    };
    for (const auto &[kind, make] : kinds)
        if (extension == QLatin1String(kind))
            return make();
    // Null is no failure here: it tells the caller that the file is not a record and has to be
    // checked another way.
    return nullptr;
}

// Parses the text with the C library itself, as a second opinion beside the program's own parser.
// The error string is written on failure only and gives line and reason.
bool LibconfigReads(const QByteArray &text, std::string *error)
{
    config_t config;
    config_init(&config);
    const bool ok = config_read_string(&config, text.constData()) == CONFIG_TRUE;
    // The message belongs to the config object, so it is copied into the string before the object
    // is destroyed below.
    if (!ok)
        *error = std::to_string(config_error_line(&config)) + ": " + config_error_text(&config);
    config_destroy(&config);
    return ok;
}

// Writes the whole show into a temporary folder anew for each test, so no test sees what another
// did to the files.
class TestShowFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can take it
        // that the show was written.
        ASSERT_TRUE(dir.isValid());
        show = dir.path() + "/" + TestShow::kName;
        QString error;
        ASSERT_TRUE(TestShow::Write(show, &error)) << error.toStdString();
    }
    // A file that cannot be opened reads as empty, so it shows up as a failed check on the
    // content.
    QByteArray Read(const QString &path) const
    {
        QFile file(show + "/" + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Exists(const QString &path) const { return QFileInfo::exists(show + "/" + path); }
    LibConfig::Config Config(const QString &path) const
    {
        LibConfig::Config config;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(config.AddDataToConfig(Read(path))) << path.toStdString() << config.readError().toStdString();
        return config;
    }

    // Owns the folder and removes it with its contents when the fixture goes.
    QTemporaryDir dir;
    QString show;
};

TEST_F(TestShowFiles, EveryRecordReadsBackValidAndWritesTheSameBytes)
{
    int records = 0;
    QDirIterator it(show, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        // Adds the file's path to any failure inside this pass of the loop.
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_FALSE(bytes.isEmpty());
        // Records come first; a null result falls through to the checks by file name.
        if (const std::shared_ptr<Resource> record = RecordForTestShowFile(name)) {
            record->StringValue(bytes);
            EXPECT_TRUE(record->valid);
            // Comparing all the bytes shows a field that the reader passed over or that the writer
            // puts elsewhere, even where the record counts as valid.
            EXPECT_EQ(record->StringValue(), bytes);
            ++records;
        } else if (name.endsWith(QLatin1String(".cfg"))) {
            std::string error;
            EXPECT_TRUE(LibconfigReads(bytes, &error)) << error;
        } else if (name.endsWith(QLatin1String(".layout"))) {
            QJsonParseError error;
            const QJsonDocument layout = QJsonDocument::fromJson(bytes, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
            // A document that is not an object yields an empty one here, so a bare array or value
            // fails this check as well.
            EXPECT_TRUE(layout.object().contains("background") && layout.object().value("controls").isArray());
        } else if (name.endsWith(QLatin1String(".wav"))) {
            // The RIFF tag is followed by four bytes of size, then at offset 8 by the form type
            // and the first chunk's name.
            EXPECT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 8) == "WAVEfmt ");
            // The size field counts what follows the first 8 bytes: a file of 1044 bytes holds
            // 1036 there.
            EXPECT_EQ(bytes.size(), qFromLittleEndian<quint32>(bytes.constData() + 4) + 8);
        } else {
            // Any other file has to be the web page, so a new kind of file in the show fails until
            // it gets a branch here.
            EXPECT_EQ(name, "index.html");
        }
    }
    // Cues, zone, macros, group, timer, rule, DMX trigger, timecode event, and the stations' records.
    EXPECT_GE(records, 40);
}

TEST_F(TestShowFiles, HoldsTheObjectsTheTestsNameAtTheProgramsPaths)
{
    // Numbers of one, two and three digits are among them, with no zeros in front of groups and
    // timers, while cue names always show two decimals here.
    for (const char *path : {"cues/Main/1.00.cue", "cues/Main/2.50.cue", "presets/Stage/0.zone", "macros/1.macro",
                             "macros/2.macro", "groups/2.group", "groups/10.group", "groups/100.group", "timers/5.timer",
                             "timers/40.timer", "timers/300.timer", "rules/1.rule",
                             "dmxtriggers/1.dmxtrig", "timecode/01023045.tcevent", "web/index.html", "audio/bell.wav"})
        EXPECT_TRUE(Exists(path)) << path;
    EXPECT_TRUE(QDir(show + "/cues/Intro").isEmpty());

    MacroResource house;
    house.StringValue(Read("macros/1.macro"));
    EXPECT_EQ(house.name, "House");
    EXPECT_EQ(house.action, "GO 1");

    const LibConfig::Config config = Config("show.cfg");
    EXPECT_EQ(config.GetStringValue("description", {}), TestShow::kDescription);
    // The commas separate the steps into the tree, and a number picks an entry of a list, counted
    // from 0. The default of -1 differs from each expected value, so a missing key fails.
    EXPECT_EQ(config.GetIntValue("dmx,universeCount", -1), TestShow::kUniverseCount);
    EXPECT_EQ(config.GetIntValue("dmx,channelCount", -1), TestShow::kChannelCount);
    EXPECT_EQ(config.GetIntValue("dmx,universes,1,channels", -1), 512);
    EXPECT_EQ(config.GetIntValue("dmx,ports,3,direction", -1), 2);

    const LibConfig::Config variables = Config("variables.cfg");
    EXPECT_EQ(variables.GetStringValue("variables,0,name", {}), "Scene");
    EXPECT_EQ(variables.GetStringValue("variables,0,value", {}), "1");
    EXPECT_FALSE(variables.GetBoolValue("variables,0,non-volatile", false));
    EXPECT_TRUE(variables.GetBoolValue("variables,1,non-volatile", false));
}

TEST_F(TestShowFiles, StationsAreTheControllersOwnTwoButtonStationsAndAPagedScreen)
{
    // Row n describes the folder stations/n/, so the order of the rows is part of the test.
    struct Expected {
        const char *style;
        int64_t driver;
        int64_t buttons;
        bool pages;
        // Goes between the station's folder and the file name, with its own slash. Row 3 looks for
        // stations/3/p1/1.button, because a station with pages keeps its buttons by page.
        const char *buttonFolder;
        const char *layout; // nullptr: no html/ folder
    };
    const Expected expected[TestShow::kStationCount] = {
        {"", 0, 8, false, "", nullptr},
        {"Marlowen", 1, 8, false, "", "html/0.layout"},
        {"Marlowen", 1, 6, false, "", nullptr},
        {"Tessel", 4, -1, true, "p1/", "html/1.layout"},
    };
    for (int64_t n = 0; n < TestShow::kStationCount; ++n) {
        SCOPED_TRACE(n);
        const Expected &e = expected[n];
        const QString folder = QStringLiteral("stations/%1/").arg(n);
        StationResource station;
        station.StringValue(Read(folder + "station.cfg"));
        ASSERT_TRUE(station.valid);
        EXPECT_EQ(station.style(), e.style);
        EXPECT_EQ(station.driverID(), e.driver);
        EXPECT_EQ(station.buttons(), e.buttons);
        EXPECT_EQ(station.hasPages(), e.pages);
        // A count of -1 gives no last button to look for, so button 1 of the page is taken as the
        // last. For row 2 the count is 6: 6.button must exist and 7.button must not.
        const int64_t lastButton = e.buttons < 0 ? 1 : e.buttons;
        EXPECT_TRUE(Exists(folder + e.buttonFolder + QString::number(lastButton) + ".button"));
        EXPECT_FALSE(Exists(folder + e.buttonFolder + QString::number(lastButton + 1) + ".button"));
        // Where no layout is expected, the whole html folder has to be absent and not just empty.
        if (e.layout)
            EXPECT_TRUE(Exists(folder + e.layout));
        else
            EXPECT_FALSE(Exists(folder + "html"));
    }
    PageResource page;
    page.StringValue(Read("stations/3/p1/0.page"));
    EXPECT_TRUE(page.valid);
    EXPECT_EQ(page.name, "Welcome");
}

} // namespace
