#pragma once
#include <QStringList>

// The names a rule view offers in its cue-stack and zone menus, as the host of the view's page knows
// them from the show's folders. The view only reads them.
class StackAndZoneLists {
public:
    virtual ~StackAndZoneLists() = default;
    virtual QStringList stackList() const = 0;
    virtual QStringList zoneList() const = 0;
};
