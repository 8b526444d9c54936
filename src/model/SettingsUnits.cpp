#include "model/SettingsUnits.h"

#include "model/LibConfig.h"

namespace SettingsUnits {

namespace {

using Kind = Unit::Kind;

QString Bare(const QString &file)
{
    return file.startsWith(u'/') ? file.mid(1) : file;
}

// The row settings a station's Type writes, in the order it writes them.
const QStringList kStationType{"driverID", "style"};
const QStringList kStationTypeWrites{"station", "hubID", "buttons", "contacts", "outputs", "ports"};
const QStringList kStationViewport{"viewportWidth", "viewportHeight", "viewportScaleMode"};

FileTable StationTable()
{
    FileTable table;
    // A Type chosen writes its row's settings and the viewport it sets: they go as one.
    table.units.push_back({Kind::Chosen, kStationType + kStationTypeWrites + kStationViewport, {},
                           kStationType.size()});
    // The style decides the driver and what a hub, an address and each count mean.
    table.units.push_back({Kind::AloneWhileSame, kStationTypeWrites, kStationType, 0});
    // The login is the web access's own.
    table.units.push_back({Kind::Together, {"webAccess", "userName", "password"}, {}, 0});
    table.units.push_back({Kind::Together, kStationViewport, {}, 0});
    // The indicator colours are chosen as one palette.
    table.units.push_back({Kind::Together,
                           {"user1Color", "user2Color", "user3Color", "user4Color", "onColor", "offColor",
                            "mixedColor", "lockedColor"},
                           {},
                           0});
    table.following = {
        {Files::WebAccess, {"webAccess", "userName", "password"}},
        {Files::Buttons, kStationType + QStringList{"buttons"}},
        {Files::Contacts, kStationType + QStringList{"contacts"}},
        {Files::Outputs, kStationType + QStringList{"outputs"}},
        {Files::Ports, kStationType + QStringList{"ports"}},
        // A blank layout is made from the style, the button count and the housing's colour.
        {Files::Layouts, kStationType + QStringList{"buttons", "color"}},
    };
    return table;
}

FileTable ShowTable()
{
    FileTable table;
    // The ports name universes by their place in the list: a list changed without them would patch
    // a port to another universe.
    table.units.push_back({Kind::Together, {"dmx,universes", "dmx,universeCount", "dmx,ports"}, {}, 0});
    table.units.push_back({Kind::Counted, {"dmx,playbackCount", "dmx,playbacks"}, {}, 0});
    table.counts = {{"dmx,universeCount", "dmx,universes"}, {"dmx,playbackCount", "dmx,playbacks"}};
    table.units.push_back({Kind::Together, {"astro,latitude", "astro,longitude", "astro,offset"}, {}, 0});
    // The indicator palette is written whole.
    table.units.push_back({Kind::Together,
                           {"station,user1", "station,user2", "station,user3", "station,user4", "station,onColor",
                            "station,offColor", "station,mixedColor", "station,lockedColor"},
                           {},
                           0});
    // A skip means nothing without its seconds.
    table.units.push_back({Kind::Together, {"smpte,skipEnable", "smpte,skipSeconds"}, {}, 0});
    return table;
}

FileTable VariablesTable()
{
    FileTable table;
    table.records = true;
    return table;
}

} // namespace

const FileTable &Of(const QString &file)
{
    static const FileTable station = StationTable();
    static const FileTable show = ShowTable();
    static const FileTable variables = VariablesTable();
    static const FileTable none;
    const QString bare = Bare(file);
    if (bare.section(u'/', -1).compare(QLatin1String("station.cfg"), Qt::CaseInsensitive) == 0)
        return station;
    if (bare.compare(QLatin1String("show.cfg"), Qt::CaseInsensitive) == 0)
        return show;
    if (bare.compare(QLatin1String("variables.cfg"), Qt::CaseInsensitive) == 0)
        return variables;
    return none;
}

bool Changed(const LibConfig::Config &base, const LibConfig::Config &mine, const QString &key)
{
    return !LibConfig::SameValue(base.GetValue(key, true), mine.GetValue(key, true));
}

bool Follows(const QString &file, Files files, const LibConfig::Config &base, const LibConfig::Config &mine)
{
    for (const FilesFollow &following : Of(file).following)
        if (following.files == files)
            for (const QString &key : following.keys)
                if (Changed(base, mine, key))
                    return true;
    return false;
}

QList<Files> Following(const QString &file, const LibConfig::Config &base, const LibConfig::Config &mine)
{
    QList<Files> files;
    for (const FilesFollow &following : Of(file).following)
        if (!files.contains(following.files) && Follows(file, following.files, base, mine))
            files.append(following.files);
    return files;
}

} // namespace SettingsUnits
