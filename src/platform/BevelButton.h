#pragma once
#include <QStringList>
#include <QToolButton>
#include <functional>

#include "platform/Openable.h"

// The framework's bevel button: a flat button with a caption or an icon; Action when clicked. Its
// value (drawn pressed while true) is set by code; a click flips it only when the button is sticky.
// A press goes first to Event_MouseDown, which may handle it: then the button neither shows the press
// nor clicks.
namespace platform {

class BevelButton : public QToolButton, public Openable {
    Q_OBJECT
public:
    explicit BevelButton(const QString &text = {}, QWidget *parent = nullptr);

    bool Value() const { return isChecked(); }
    void SetValue(bool value) { setChecked(value); }
    bool Sticky() const { return mSticky; }
    void SetSticky(bool sticky) { mSticky = sticky; }

    // The owner's press handler; true: handled.
    std::function<bool(int x, int y)> MouseDown;
    // The owner's release handler, for a press MouseDown handled (wherever the pointer is let go);
    // true: handled.
    std::function<bool(int x, int y)> MouseUp;

    // The drop-down menu: rows ("-" is a separator) and the marked row (-1 none). With rows, a click
    // opens the menu instead of raising Action; choosing a row marks it and then raises Action.
    void AddMenuRow(const QString &text);
    void DeleteAllMenuRows();
    int MenuRowCount() const { return int(mMenuRows.size()); }
    QString MenuRowText(int row) const { return mMenuRows.value(row); }
    int MenuValue() const { return mMenuValue; }
    // Marks row (-1 none, as does any row that is not a choosable one); raises nothing.
    void SetMenuValue(int row);
    // As the user choosing row from the open menu; a separator or a row out of range does nothing.
    void ChooseMenuRow(int row);

signals:
    void Open();
    void Action();

protected:
    virtual void Event_Open() { emit Open(); }
    virtual void Event_Action() { emit Action(); }
    virtual bool Event_MouseDown(int x, int y) { return MouseDown && MouseDown(x, y); }
    virtual bool Event_MouseUp(int x, int y) { return MouseUp && MouseUp(x, y); }

    void RunOpen() override { Event_Open(); }
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Qt's checkable button flips on every click; only a sticky one does here.
    void nextCheckState() override;

private:
    void ShowMenu();
    bool IsChoosable(int row) const;

    bool mSticky = false;
    // The press went to the owner's handler: so does its release.
    bool mPressHandled = false;
    QStringList mMenuRows;
    int mMenuValue = -1;
};

} // namespace platform
