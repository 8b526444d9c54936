#pragma once
#include <QString>

// The file types through which the navigator's lists accept dropped files and folders of any kind;
// each list's ShouldAcceptDrag then decides what it takes.
namespace NavigatorDropTypes {

struct FileType {
    QString name;
    QString macType;
    QString macCreator;
};

void _Initialize();
// The one type, "special/any"; empty before _Initialize.
FileType Any();
// The names of all types, each followed by ";".
QString All();

} // namespace NavigatorDropTypes
