#pragma once
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

#include "device/EditorWindowRequests.h"

class Brevant;
class ConfigChangedObserver;
class EditorPanelView;
class QVEditorPanel;
class QVShowConfig;
class WarningsChangedObserver;

// The show editor window of one open show: its panel area shows the panel of the chosen navigation
// item, and its file requests go to the device with the show's path in front.
class EditorWindow : public QMainWindow, public EditorWindowRequests {
    Q_OBJECT
public:
    EditorWindow(Brevant *device, const QString &showPath, std::shared_ptr<QVShowConfig> config,
                 QWidget *parent = nullptr);
    ~EditorWindow() override;

    Brevant *brevant() const { return mBrevant; }
    QString showPath() const { return mShowPath; }
    QVShowConfig *config() const { return mConfig.get(); }
    EditorPanelView *EditorPanel = nullptr;

    // The panel of a navigation item, found or made (and kept) by PanelForItem; none gives an empty area.
    std::function<QVEditorPanel *(const QString &item)> PanelForItem;
    void DisplayPanelForSourceListItem(const QString &item, const QVariant &data = {});
    // A navigation choice: nothing for the item already chosen; a panel whose activation finds the
    // show folder gone closes the window.
    void SourceList_SelectedItem(const QString &item, const QVariant &data = {});
    void CloseWindow();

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

    // A new /show.cfg text: the configuration observers, then the warnings observers, hear of it.
    virtual void UpdateShowConfig(const QByteArray &text);

    void ConfigChangedObserverAdd(ConfigChangedObserver *observer);
    void ConfigChangedObserverRemove(ConfigChangedObserver *observer);
    void WarningsChangedObserverAdd(WarningsChangedObserver *observer);
    void WarningsChangedObserverRemove(WarningsChangedObserver *observer);
    void WarningsChangedObserversNotify();
    uint32_t GetWarningFlags() const;

private:
    QPointer<Brevant> mBrevant;
    QString mShowPath;
    std::shared_ptr<QVShowConfig> mConfig;
    QString mSelectedItem;
    bool mHasSelectedItem = false;
    QHash<QString, QPointer<QVEditorPanel>> mPanels;
    QList<ConfigChangedObserver *> mConfigObservers;
    QList<WarningsChangedObserver *> mWarningsObservers;
};
