#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace LibConfig {
class Config;
}

// What goes together in each settings file, and which files of a station's folder follow which of
// its settings: the one table that the merge over the card (ConfigEdits), the read again under edits
// and a station's writes read, so that a key that goes with another is added here and nowhere else.
//
// Keys are comma paths from the top of the file, names in any letter case; a key takes all that lies
// in it. A unit is keys the device reads as one setting, or that one choice of the user writes
// together: where the user changed any of them, they go as the user has them (a key neither the file
// as read nor the page holds keeps the card's value, unless it is a count or the list it counts);
// otherwise they stay as the card holds them.
// Every other key goes alone.
//
// Which files follow what the user changed: base is what the page would have written from the file
// as it read it (for a station, its settings as read), mine what it writes now (as edited):
//     if (SettingsUnits::Follows(station.FileName(), SettingsUnits::Files::WebAccess, *read, *mine))
//         // .htaccess and htpasswd are written
// A count the user changed makes its records follow, and so does a Type chosen; the layouts follow
// the settings a blank layout is made from.
namespace SettingsUnits {

// Files of a station's folder that follow its settings.
enum class Files {
    // .htaccess and htpasswd.
    WebAccess,
    // The records of the buttons, contacts, outputs and ports.
    Buttons,
    Contacts,
    Outputs,
    Ports,
    // The layout files ("html/0.layout", a page's "html/N.layout").
    Layouts,
};

struct Unit {
    enum class Kind {
        // keys go as one.
        Together,
        // keys[0] counts the elements of the list keys[1]. They go as one unless the list has one
        // length as read, on the page and on the card, and the card's count is the one read: then the
        // count goes alone and the list element by element.
        Counted,
        // A choice of the user writes keys: the user's change of one of chosenBy (the first keys)
        // takes them all as one; otherwise each is left to the units after this one.
        Chosen,
        // Each of keys goes alone where the card holds the keys of `with` as read; otherwise keys and
        // with go as one (a count typed over another client's style would make a station neither made).
        AloneWhileSame,
    };
    Kind kind = Kind::Together;
    QStringList keys;
    QStringList with;
    qsizetype chosenBy = 0;
};

struct FilesFollow {
    Files files;
    // The keys whose change by the user makes them follow.
    QStringList keys;
};

// A count of a list's elements: in a unit, the two always come from one side.
struct Count {
    QString count;
    QString list;
};

struct FileTable {
    // In the order they are decided: a key an earlier unit took is no part of a later one.
    std::vector<Unit> units;
    std::vector<Count> counts;
    std::vector<FilesFollow> following;
    // The file holds records by name (the variables), not units.
    bool records = false;
};

// The table of a settings file by its path in the show, with or without a leading "/" (a station's
// "station.cfg" in any folder); an empty table for a file of no units.
const FileTable &Of(const QString &file);

// The user changed the value at key: mine holds another than base.
bool Changed(const LibConfig::Config &base, const LibConfig::Config &mine, const QString &key);

// Whether the user's change (mine against base) makes files follow, and all the files that it does.
bool Follows(const QString &file, Files files, const LibConfig::Config &base, const LibConfig::Config &mine);
QList<Files> Following(const QString &file, const LibConfig::Config &base, const LibConfig::Config &mine);

} // namespace SettingsUnits
