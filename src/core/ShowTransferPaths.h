#pragma once
#include <QString>

// Where the items a device lists for a show download go on disk. The listing comes from outside
// the program: an entry that climbs out of its folder must never name a place outside the copy.
namespace ShowTransferPaths {

// Whether path names an item directly inside folder (both device paths, folder with its trailing
// slash), and nothing that climbs out of it.
bool IsChildOf(const QString &path, const QString &folder);
// Files the desktop leaves beside others ("._" and ".DS_" names): never copied.
bool SkipsFile(const QString &path);
// The local place of devicePath, an item below the show folder showPath, in localRoot.
QString LocalPath(const QString &localRoot, const QString &showPath, const QString &devicePath);

// A download arrives in a hidden folder beside its place and takes the show's name only once
// complete: this folder's name for the show showName, with suffix (kArrivalSuffixLength letters and
// digits) setting it apart from another download's.
QString ArrivalFolderName(const QString &showName, const QString &suffix);
constexpr int kArrivalSuffixLength = 6;
// Whether path names such a folder: what a download left that has not finished (or that a crash
// cut short), never a show.
bool IsArrivalFolder(const QString &path);
// The lock beside an arrival folder that its download holds while it runs.
QString ArrivalLock(const QString &arrivalFolder);

} // namespace ShowTransferPaths
