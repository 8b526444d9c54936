#pragma once
#include <QString>

#include "platform/Ui.h"

// The file types through which the navigator's lists accept dropped files and folders of any kind;
// each list's ShouldAcceptDrag then decides what it takes.
namespace NavigatorDropTypes {

using FileType = platform::FileType;

void _Initialize();
// The one type, "special/any"; empty before _Initialize.
FileType Any();
// The names of all types, each followed by ";".
QString All();

} // namespace NavigatorDropTypes
