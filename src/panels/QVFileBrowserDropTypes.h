#pragma once
#include <QString>

#include "platform/Ui.h"

// The file types the device file browser takes from a drop: any file or folder.
namespace QVFileBrowserDropTypes {

using FileType = platform::FileType;

// Made once at start-up, before any window opens.
void _Initialize();
// "special/any"; empty before _Initialize.
FileType Any();
// The names of all types, each followed by ";".
QString All();

} // namespace QVFileBrowserDropTypes
