#pragma once
#include <QString>

// The file types the device file browser takes from a drop: any file or folder.
namespace QVFileBrowserDropTypes {

struct FileType {
    QString name;
    QString macType;
    QString macCreator;
};

// Made once at start-up, before any window opens.
void _Initialize();
// "special/any"; empty before _Initialize.
FileType Any();
// The names of all types, each followed by ";".
QString All();

} // namespace QVFileBrowserDropTypes
