#pragma once
#include <QString>

#include "panels/QVEditorPanel.h"

class QLabel;
class QPushButton;
class QVFileBrowserListBox;

// A page of the show's own files on the device: a file browser over one root folder, with New,
// Delete and Refresh and the list's caption above it. It is kept while other pages show.
class DeviceFilesPanel : public QVEditorPanel {
    Q_OBJECT
public:
    QVFileBrowserListBox *FileList = nullptr;
    QLabel *Caption = nullptr;
    QPushButton *NewButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *RefreshButton = nullptr;

    QString rootFolder() const { return mRootFolder; }

protected:
    explicit DeviceFilesPanel(const QString &rootFolder, QWidget *parent = nullptr);

    void Event_PanelDidBecomeActive() override;
    void Event_PanelDidResume() override { Event_PanelDidBecomeActive(); }
    bool Event_PanelWillBeSuspended() override { return true; }
    void paintEvent(QPaintEvent *event) override;

private:
    void Refresh();

    QString mRootFolder;
};

// The show's sound files.
class SoundsEditorPanel : public DeviceFilesPanel {
    Q_OBJECT
public:
    explicit SoundsEditorPanel(QWidget *parent = nullptr) : DeviceFilesPanel(QStringLiteral("audio/"), parent) {}
};

// The show's web pages and their files.
class WebEditorPanel : public DeviceFilesPanel {
    Q_OBJECT
public:
    explicit WebEditorPanel(QWidget *parent = nullptr) : DeviceFilesPanel(QStringLiteral("web/"), parent) {}
};
