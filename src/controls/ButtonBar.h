#pragma once
#include <QList>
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
    QList<ButtonBarGroup *> Groups;

    // Embeds the group at its own Width and the bar's height (fixed from then on) and lays out.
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
