#pragma once
#include <QVariant>

// The property panels that show and edit one show object inside a list editor.
class ResourceViewDelegate {
public:
    virtual ~ResourceViewDelegate() = default;
    virtual void ClearFields() = 0;
    virtual void CopyFromFields(const QVariant &data) = 0;
    // refresh false: data is the object to edit from now on; true: refill from the object held.
    virtual void CopyToFields(const QVariant &data, bool refresh) = 0;
    virtual void FocusPanel() = 0;
};
