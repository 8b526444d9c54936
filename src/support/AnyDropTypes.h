#pragma once
#include <QString>

#include "platform/Ui.h"

// The drop types of a list that takes files and folders of any kind and decides by itself what it
// keeps: the one type "special/any". The navigator's lists and the device file browser take their
// drops through this one set.
namespace AnyDropTypes {

using FileType = platform::FileType;

// Made once at start-up, before any window opens.
void Initialize();
// "special/any"; empty before Initialize.
FileType Any();
// The names of all types, each followed by ";".
QString All();

} // namespace AnyDropTypes
