#pragma once
#include <QFile>
#include <QString>
#include <memory>

// File-system helpers of offline projects and the program's resources. Paths are "/"-separated
// local paths.
namespace FileExtensions {

// The program's resources folder: set by SetResourcesFolder, else "resources" beside the executable.
QString GetResourcesFolder();
// Points the resources (and so the firmware) lookups at folder; an empty text restores the default.
void SetResourcesFolder(const QString &folder);

// Where a show dropped on the project list is downloaded, and where the program's choosers of a show's
// folder or a firmware file start: the setting "DesktopFolder", else the user's desktop.
QString DesktopFolder();

// True when folder is a folder with an entry "show.cfg" directly inside, and not the folder a show
// download arrives in.
bool IsValidBrevantProject(const QString &folder);
// True when the permissions of this computer keep path (a folder or a file) from being read, or a
// folder on the way to it from being searched; false when it can be read or is not there.
bool ReadingRefused(const QString &path);

// Copies a file, or a folder with everything inside it, into destinationFolder. Without
// copyDotFiles, files whose names begin with "." are left out. Stops at the first failure.
bool CopyFileOrFolder(const QString &source, const QString &destinationFolder, bool copyDotFiles);
// Copies what is inside source into destination, creating destination. A source that is no folder
// copies nothing and succeeds.
bool CopyFolderTo(const QString &source, const QString &destination, bool copyDotFiles);

// Deletes folder and everything inside it; links are removed, never followed. 0 on success, else
// the error code of the first failed deletion. With continueOnError everything deletable goes and
// the folder itself stays when anything failed.
int DeleteEntireFolder(const QString &folder, bool continueOnError);

// Creates every missing folder on the way to path; path itself is not created.
QString NewFolderItemCreatePath(const QString &path);
// The file opened for reading and writing, created empty when missing; null when it cannot be opened.
std::unique_ptr<QFile> OpenOrCreate(const QString &file);

} // namespace FileExtensions
