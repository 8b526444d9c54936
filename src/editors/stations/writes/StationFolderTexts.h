#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "editors/stations/writes/StationRecord.h"

class FileQueueItem;
class StationResource;

// What a station's folder holds besides its records: the web-access files and the blank page
// layouts, and the file operations that bring the folder in line with changed station settings.
namespace StationFolderTexts {

// The web folder's access rules: with a password, a login unless the visitor is one of our own
// clients; without, open to all.
QByteArray HTAccess(bool protect, int64_t station);
// One user's line of the password file, SHA-1 hashed.
QByteArray HTPasswd(const QString &userName, const QString &password);
// The layout of a new page of the station; empty for a style that has none.
QByteArray BlankLayout(const StationResource &station);

// The settings of a station that decide which files its folder holds.
struct FolderSettings {
    bool webAccess = false;
    QString userName;
    QString password;
    int64_t buttons = 0;
    int64_t contacts = 0;
    int64_t outputs = 0;
    int64_t ports = 0;

    static FolderSettings Of(const StationResource &station);
};

// A login is compared exactly: a password that only changed its letter case is a new password.
bool WebAccessDiffers(const FolderSettings &before, const FolderSettings &after);

// One operation on a station's folder, and what it writes.
struct FolderChange {
    std::shared_ptr<FileQueueItem> item;
    StationRecord record;
};

// The operations from the folder as `stored` describes it to `wanted`, in the order to run them;
// `stored` becomes `wanted` (its button count stays for a station of variable buttons). Buttons go
// into buttonFolder, the folder of page buttonPage (-1: the station's own), everything else into
// stationFolder. The queue that runs them gives each its reply.
std::vector<FolderChange> FolderChanges(FolderSettings &stored, const FolderSettings &wanted,
                                        const StationResource &station, const QString &stationFolder,
                                        const QString &buttonFolder, int64_t buttonPage = -1);

} // namespace StationFolderTexts
