#pragma once
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "device/EditorWindowRequests.h"

class Brevant;
class ConfigChangedObserver;
class EditorPanelView;
class IdentifyWindow;
class NavigatorWindow;
class QVEditorPanel;
class QVShowConfig;
class WarningsChangedObserver;

// The window in which one show of one device is edited. It shares the device with the navigator's
// rows and keeps the configuration it was opened with. Its panel area shows the panel of the chosen
// navigation item, and its file requests go to the device with the show's path in front.
class EditorWindow : public QMainWindow, public EditorWindowRequests {
    Q_OBJECT
public:
    EditorWindow(std::shared_ptr<Brevant> device, const QString &showPath, std::shared_ptr<QVShowConfig> config,
                 QWidget *parent = nullptr);
    ~EditorWindow() override;

    // Set by the maker right after construction.
    QPointer<NavigatorWindow> navigatorWindow;

    Brevant *brevant() const { return mBrevant.get(); }
    const std::shared_ptr<Brevant> &sharedBrevant() const { return mBrevant; }
    QString showPath() const { return mShowPath; }
    void setShowPath(const QString &showPath);
    QVShowConfig *config() const { return mConfig.get(); }

    // Leaves the registry; the device's credential is emptied with its last editor window only,
    // so that its other windows keep storing with the password the user gave.
    void CloseWindow();
    // The device went offline (false) or answers again (true).
    void HandleOnlineStatus(bool online);
    // Puts an online device into identify mode for as long as the dialog is up.
    void HandleIdentify();
    void HandleIdentifyStop(IdentifyWindow *dialog);

    // The panel area.
    EditorPanelView *EditorPanel = nullptr;
    // The panel of a navigation item, found or made (and kept) by PanelForItem; none gives an empty area.
    std::function<QVEditorPanel *(const QString &item)> PanelForItem;
    void DisplayPanelForSourceListItem(const QString &item, const QVariant &data = {});
    // A navigation choice: nothing for the item already chosen; a panel whose activation finds the
    // show folder gone closes the window.
    void SourceList_SelectedItem(const QString &item, const QVariant &data = {});

    // File requests of the show; false when the window has no device or the device took nothing.
    virtual bool RequestLoadFile(const QString &path, QVWebDAVListener *listener, const QVariant &userData);
    bool RequestStoreFile(const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                          const QVariant &userData) override;
    bool RequestCreateDirectory(const QString &path, QVWebDAVListener *listener, const QVariant &userData) override;
    bool RequestDeletePath(const QString &path, QVWebDAVListener *listener, const QVariant &userData) override;
    bool RequestMoveFile(const QString &fromPath, const QString &toPath, QVWebDAVListener *listener,
                         const QVariant &userData) override;
    bool RequestStoreResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                              const QVariant &userData) override;
    bool GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener,
                                     const QVariant &userData) override;
    bool RequestLoadResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                             const QVariant &userData) override;

    // A new /show.cfg text: the configuration observers, then the warnings observers, hear of it.
    virtual void UpdateShowConfig(const QByteArray &text);

    void ConfigChangedObserverAdd(ConfigChangedObserver *observer);
    void ConfigChangedObserverRemove(ConfigChangedObserver *observer);
    // The observer is told the current flags at once.
    void WarningsChangedObserverAdd(WarningsChangedObserver *observer);
    void WarningsChangedObserverRemove(WarningsChangedObserver *observer);
    void WarningsChangedObserversNotify();
    // 1: a DMX port is patched past the show's universes or used against its model's direction;
    // 4: the universes use more channels than the show reserves.
    uint32_t GetWarningFlags() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void UpdateTitle();

    std::shared_ptr<Brevant> mBrevant;
    QString mShowPath;
    std::shared_ptr<QVShowConfig> mConfig;
    bool mClosed = false;
    QString mSelectedItem;
    bool mHasSelectedItem = false;
    QHash<QString, QPointer<QVEditorPanel>> mPanels;
    QList<ConfigChangedObserver *> mConfigObservers;
    QList<WarningsChangedObserver *> mWarningsObservers;
};
