#pragma once
#include <QString>

#include "controls/NQSourceListItem.h"

// The editor window's navigation artwork (section item icons, stack and zone icons, the live items'
// chevrons) and the warning badge, each one shared picture per name so a badge is found again by
// identity.
namespace EditorWindowPictures {

NQSourceListItem::Picture Picture(const QString &name);

} // namespace EditorWindowPictures
