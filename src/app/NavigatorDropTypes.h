#pragma once
#include "core/AnyDropTypes.h"

// The file types through which the navigator's lists accept dropped files and folders of any kind;
// each list's ShouldAcceptDrag then decides what it takes.
namespace NavigatorDropTypes = AnyDropTypes;
