#pragma once
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QToolBar>

class QAction;

namespace platform {

// One item of a window toolbar: a push or toggle button, or a flexible space that pushes the items
// after it to the right. Items are told apart by name.
class ToolItem : public QObject {
    Q_OBJECT
public:
    enum class Style { PushButton = 0, ToggleButton = 1, FlexibleSpace = 6 };

    ToolItem(const QString &name, Style style, QObject *parent = nullptr);

    QString name() const { return objectName(); }
    Style style() const { return mStyle; }
    bool IsButton() const { return mStyle != Style::FlexibleSpace; }

    QString caption() const { return mCaption; }
    void setCaption(const QString &caption);
    QString helpTag() const { return mHelpTag; }
    void setHelpTag(const QString &helpTag);
    QIcon icon() const { return mIcon; }
    void setIcon(const QIcon &icon);
    bool enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    // Shown pressed in; toggle buttons only keep it.
    bool pushed() const { return mPushed; }
    void setPushed(bool pushed);

    // The toolbar's action for this item; null until appended.
    QAction *action() const { return mAction; }

private:
    friend class Toolbar;
    void Apply();

    Style mStyle;
    QString mCaption;
    QString mHelpTag;
    QIcon mIcon;
    bool mEnabled = true;
    bool mPushed = false;
    QAction *mAction = nullptr;
};

// A window toolbar on QToolBar: items in order, Action when the user clicks a button, Open once,
// when the toolbar is first shown.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);

    // Takes the item; it lives as long as the toolbar.
    void Append(ToolItem *item);
    void Insert(int index, ToolItem *item);
    void Remove(int index);
    int Count() const { return int(mItems.size()); }
    // Null outside 0 .. Count() - 1.
    ToolItem *Item(int index) const;
    // The first item of that name, or null.
    ToolItem *ItemNamed(const QString &name) const;
    // What a click does: Action for an enabled button.
    void Click(ToolItem *item);

signals:
    void Action(platform::ToolItem *item);
    void Open();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *MakeAction(ToolItem *item);

    QList<ToolItem *> mItems;
    bool mOpened = false;
};

} // namespace platform
