#pragma once
#include <QStringList>

// The names a rule view offers in its cue-stack and zone menus, as the show's editor window knows
// them from the show's folders. The editor window implements this; the view only reads it.
class EditorWindowLists {
public:
    virtual ~EditorWindowLists() = default;
    virtual QStringList stackList() const = 0;
    virtual QStringList zoneList() const = 0;
};
