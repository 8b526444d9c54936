#pragma once
#include <QList>
#include <QPointer>

#include "platform/Canvas.h"

// An invisible strip marking a band of rows of its container. Collapsed, the controls inside the
// band (itself included) hide and the controls below move up by its height; expanded, they move back
// and show. The band's controls are found once, when the group opens. Drive it through Visible and
// SetVisibleState (QWidget's own visibility is the group's to switch).
class CollapseGroup : public platform::Canvas {
    Q_OBJECT
public:
    explicit CollapseGroup(QWidget *parent = nullptr);

    void Collapse(bool collapse);
    bool Visible() const { return !mCollapsed; }
    void SetVisibleState(bool visible) { Collapse(!visible); }

    QList<QPointer<QWidget>> Contained() const { return mContained; }
    QList<QPointer<QWidget>> Below() const { return mBelow; }

protected:
    void Open() override;

private:
    QList<QPointer<QWidget>> mContained;
    QList<QPointer<QWidget>> mBelow;
    bool mCollapsed = false;
};
