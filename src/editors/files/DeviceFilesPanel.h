#pragma once
#include <QString>

#include "panels/QVEditorPanel.h"

class ListControlFillerBar;
class QLabel;
class QVFileBrowserListBox;
class SuperSpriteButton;
namespace platform {
class Canvas;
struct MenuItem;
}

// A page of the show's own files on the device: a file browser over one folder of the show, with
// New, Delete and an Extras menu to list the folder again, and the selected entry's path in the
// caption bar. It is kept while other pages show and lists its folder when it is first shown; after
// that only Refresh lists it again, so the rows and selection left behind are there on return.
class DeviceFilesPanel : public QVEditorPanel {
    Q_OBJECT
public:
    QVFileBrowserListBox *ObjectList = nullptr;
    ListControlFillerBar *ListCaption = nullptr;
    SuperSpriteButton *NewButton = nullptr;
    SuperSpriteButton *DeleteButton = nullptr;
    QLabel *TitleLabel = nullptr;
    SuperSpriteButton *SettingsButton = nullptr;

    QString rootFolder() const { return mRootFolder; }

    // An empty message reads "no selection"; Delete follows the list's selection.
    void UpdateListCaption(const QString &message);
    static platform::MenuItem SettingsButton_BuildMenu();
    void SettingsButton_MenuAction(const platform::MenuItem &item);

protected:
    DeviceFilesPanel(const QString &rootFolder, const QString &title, const QString &icon, QWidget *parent = nullptr);

    void Event_PanelDidBecomeActive() override;
    bool Event_PanelWillBeSuspended() override { return true; }

private:
    QString mRootFolder;

    platform::Canvas *IconCanvas = nullptr;
};

// The show's sound files.
class SoundsEditorPanel : public DeviceFilesPanel {
    Q_OBJECT
public:
    explicit SoundsEditorPanel(QWidget *parent = nullptr);
};

// The show's web pages and their files; a selected one opens in the browser as the device serves it.
class WebEditorPanel : public DeviceFilesPanel {
    Q_OBJECT
public:
    static constexpr int kOpenInBrowserTag = 101;

    explicit WebEditorPanel(QWidget *parent = nullptr);

    bool MenuEnableOpenInBrowser() const;
    // The address at which the device serves the file of a row's path ("web/..."): every part of the
    // path encoded, so a "#", "?", "%" or space in a name stays part of that name.
    static QString BrowserUrl(const QString &deviceAddress, const QString &rowPath);
};
