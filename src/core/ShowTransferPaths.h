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

} // namespace ShowTransferPaths
