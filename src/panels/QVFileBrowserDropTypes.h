#pragma once
#include "support/AnyDropTypes.h"

// The file types the device file browser takes from a drop: any file or folder.
namespace QVFileBrowserDropTypes = AnyDropTypes;
