#pragma once
#include <QMainWindow>

#include "platform/Toolbar.h"

class QLabel;
class QStackedWidget;
class SuperCheckbox;
class SuperPopupMenu;
class SuperPushButton;

// The panes' toolbar of the preferences window.
class PreferencesToolbar : public platform::Toolbar {
    Q_OBJECT
public:
    explicit PreferencesToolbar(QWidget *parent = nullptr);
    platform::ToolItem *UpdateItem = nullptr;
};

// The update check's two settings and a check on request; the preferences reach the file when the
// window closes.
class PreferencesWindow : public QMainWindow {
    Q_OBJECT
public:
    static PreferencesWindow *Instance();
    static bool Exists();

    PreferencesToolbar *ToolbarObject() const { return mToolbar; }
    QStackedWidget *Panel() const { return mPanel; }
    SuperCheckbox *UpdatesCheckbox() const { return mUpdatesCheckbox; }
    SuperPopupMenu *UpdatesTypeMenu() const { return mUpdatesTypeMenu; }
    SuperPushButton *CheckNowButton() const { return mCheckNowButton; }

    void ToolbarObject_Action(platform::ToolItem *item);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    PreferencesWindow();
    void Event_Open();
    void Event_Close();
    void UpdatesCheckbox_UserChanged();
    void UpdatesTypeMenu_UserChanged();
    void CheckNowButton_Action();
    bool FileClose_Action();

    PreferencesToolbar *mToolbar;
    QStackedWidget *mPanel;
    SuperCheckbox *mUpdatesCheckbox;
    SuperPopupMenu *mUpdatesTypeMenu;
    SuperPushButton *mCheckNowButton;
    bool mOpened = false;
    bool mClosed = false;
};
