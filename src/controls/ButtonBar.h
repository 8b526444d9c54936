#pragma once
#include <QList>
#include <QRect>
#include <QWidget>
#include <cstdint>

class ButtonBarGroup;

// Where a button bar's row of groups starts; other values lay out as Left.
enum ButtonBarAlignment : int64_t { Left = 0, Center = 1, Right = 2 };

// A toolbar: groups side by side with no gap, as one block aligned left, centred or right, laid
// out again at every AddGroup and resize. It passes on every group's press and release with the
// action's data string.
class ButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit ButtonBar(QWidget *parent = nullptr);

    // Takes effect at the next layout.
    int64_t Alignment = ButtonBarAlignment::Left;
    // Groups that do not fit the bar's width go on to further rows of RowHeight, left-aligned; a
    // group wider than the bar has a row of its own. Set both before the first AddGroup.
    bool Wraps = false;
    int64_t RowHeight = 32;
    QList<ButtonBarGroup *> Groups;

    // Where each group lies in a wrapping bar of that width, in the order of Groups.
    QList<QRect> WrappedGroups(int64_t width) const;

    // Embeds the group at its own Width and the bar's height, or RowHeight when it wraps (fixed from
    // then on), and lays out.
    virtual void AddGroup(ButtonBarGroup *group);
    void LayoutContainer();

signals:
    void ButtonPressed(const QString &data);
    void ButtonReleased(const QString &data);

protected:
    void GroupButtonPressed(ButtonBarGroup *group, const QString &data);
    void GroupButtonReleased(ButtonBarGroup *group, const QString &data);
    void resizeEvent(QResizeEvent *event) override;
};
