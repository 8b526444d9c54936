#include "app/EditorWindow.h"

#include <QCloseEvent>

#include "app/App.h"
#include "app/ConfigChangedObserver.h"
#include "app/IdentifyWindow.h"
#include "app/WarningsChangedObserver.h"
#include "core/StringExtensions.h"
#include "device/Brevant.h"
#include "device/BrevantExceptions.h"
#include "device/QVShowConfig.h"
#include "panels/EditorPanelView.h"
#include "panels/QVEditorPanel.h"
#include "platform/Anchors.h"

EditorWindow::EditorWindow(std::shared_ptr<Brevant> device, const QString &showPath,
                           std::shared_ptr<QVShowConfig> config, QWidget *parent)
    : QMainWindow(parent), mBrevant(std::move(device)), mShowPath(showPath), mConfig(std::move(config))
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);
    auto *content = new QWidget(this);
    setCentralWidget(content);
    EditorPanel = new EditorPanelView(content);
    EditorPanel->setGeometry(0, 0, 900, 600);
    platform::Anchors::Lock(EditorPanel, platform::Anchors::Left | platform::Anchors::Top |
                                             platform::Anchors::Right | platform::Anchors::Bottom);
    EditorPanel->brevant = mBrevant.get();
    EditorPanel->editorWindow = this;
    UpdateTitle();
}

EditorWindow::~EditorWindow()
{
    // A window destroyed without closing (at quit) still leaves the registry.
    CloseWindow();
}

void EditorWindow::setShowPath(const QString &showPath)
{
    mShowPath = showPath;
    UpdateTitle();
}

void EditorWindow::UpdateTitle()
{
    const QString show = StringExtensions::PathLeaf(mShowPath);
    setWindowTitle(mBrevant && !mBrevant->deviceName.isEmpty() ? mBrevant->deviceName + " - " + show : show);
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        CloseWindow();
}

void EditorWindow::CloseWindow()
{
    if (mClosed)
        return;
    mClosed = true;
    if (App *app = App::Instance())
        app->HandleEditorWindowClosed(this);
    if (!mBrevant)
        return;
    mBrevant->NotifyEditorWindowClosed(this);
    const App *app = App::Instance();
    if (!app || app->EditorWindowsOf(mBrevant.get()) == 0)
        mBrevant->httpAuthCache.clear();
}

void EditorWindow::HandleOnlineStatus(bool online)
{
    Q_UNUSED(online);
}

void EditorWindow::HandleIdentify()
{
    if (!mBrevant || !mBrevant->online)
        return;
    Brevant::SendKelscriptUDPMulticast("#IDEN|" + mBrevant->serialNumber + "|1");
    IdentifyWindow dialog(this);
    connect(&dialog, &IdentifyWindow::IdentifyStop, this, [this, &dialog] { HandleIdentifyStop(&dialog); });
    dialog.exec();
}

void EditorWindow::HandleIdentifyStop(IdentifyWindow *dialog)
{
    Q_UNUSED(dialog);
    if (mBrevant && mBrevant->online)
        Brevant::SendKelscriptUDPMulticast("#IDEN|" + mBrevant->serialNumber + "|0");
}

void EditorWindow::DisplayPanelForSourceListItem(const QString &item, const QVariant &data)
{
    QVEditorPanel *panel = mPanels.value(item);
    if (!panel && PanelForItem) {
        panel = PanelForItem(item);
        if (panel)
            mPanels.insert(item, panel);
    }
    if (!panel) {
        EditorPanel->ShowPanel(nullptr, {});
        return;
    }
    panel->Visible(false);
    platform::Anchors::Lock(panel, platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right |
                                       platform::Anchors::Bottom);
    if (!panel->initialized) {
        panel->brevant(mBrevant.get());
        // Embedded where the view lies, in its parent's coordinates, with the panel's own size.
        panel->setParent(EditorPanel->parentWidget());
        panel->move(EditorPanel->pos());
        panel->raise();
        panel->initialized = true;
    }
    EditorPanel->ShowPanel(panel, data);
}

void EditorWindow::SourceList_SelectedItem(const QString &item, const QVariant &data)
{
    if (mHasSelectedItem && item == mSelectedItem)
        return;
    mSelectedItem = item;
    mHasSelectedItem = true;
    try {
        DisplayPanelForSourceListItem(item, data);
    } catch (const BrevantExceptions::CloseEditorWindow &) {
        // Closing runs CloseWindow through the close event.
        close();
    }
}

bool EditorWindow::RequestLoadFile(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    return mBrevant && mBrevant->RequestLoadFile(mShowPath, path, listener, userData);
}

bool EditorWindow::RequestStoreFile(const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                                    const QVariant &userData)
{
    return mBrevant && mBrevant->RequestStoreFile(mShowPath, path, data, listener, userData);
}

bool EditorWindow::RequestCreateDirectory(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    return mBrevant && mBrevant->RequestCreateDirectory(mShowPath, path, listener, userData);
}

bool EditorWindow::RequestDeletePath(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
{
    return mBrevant && mBrevant->RequestDeletePath(mShowPath, path, listener, userData);
}

bool EditorWindow::RequestMoveFile(const QString &fromPath, const QString &toPath, QVWebDAVListener *listener,
                                   const QVariant &userData)
{
    return mBrevant && mBrevant->RequestMoveFile(mShowPath, fromPath, toPath, listener, userData);
}

bool EditorWindow::RequestStoreResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                                        const QVariant &userData)
{
    return mBrevant && mBrevant->RequestStoreResource(mShowPath, resource, listener, userData);
}

bool EditorWindow::GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener,
                                               const QVariant &userData)
{
    return mBrevant && mBrevant->GetDirectoryListingFromPath(mShowPath, path, listener, userData);
}

bool EditorWindow::RequestLoadResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                                       const QVariant &userData)
{
    return mBrevant && mBrevant->RequestLoadResource(mShowPath, resource, listener, userData);
}

void EditorWindow::UpdateShowConfig(const QByteArray &text)
{
    if (!mConfig)
        return;
    mConfig->UpdateConfigData(text);
    // Observers add and remove themselves while told.
    const auto observers = mConfigObservers;
    for (ConfigChangedObserver *observer : observers)
        observer->ConfigChanged(mConfig->config);
    WarningsChangedObserversNotify();
}

void EditorWindow::ConfigChangedObserverAdd(ConfigChangedObserver *observer)
{
    mConfigObservers.append(observer);
}

void EditorWindow::ConfigChangedObserverRemove(ConfigChangedObserver *observer)
{
    mConfigObservers.removeOne(observer);
}

void EditorWindow::WarningsChangedObserverAdd(WarningsChangedObserver *observer)
{
    mWarningsObservers.append(observer);
    observer->WarningsChanged(GetWarningFlags());
}

void EditorWindow::WarningsChangedObserverRemove(WarningsChangedObserver *observer)
{
    mWarningsObservers.removeOne(observer);
}

void EditorWindow::WarningsChangedObserversNotify()
{
    const uint32_t flags = GetWarningFlags();
    const auto observers = mWarningsObservers;
    for (WarningsChangedObserver *observer : observers)
        observer->WarningsChanged(flags);
}

uint32_t EditorWindow::GetWarningFlags() const
{
    if (!mConfig || !mConfig->config)
        return 0;
    const LibConfig::Config &c = *mConfig->config;
    uint32_t flags = 0;
    const int64_t universes = c.GetIntValue(QStringLiteral("dmx,universeCount"), -1);
    const int64_t model = c.GetIntValue(QStringLiteral("preferredModel"), 0);
    for (int port = 0; port < 4; ++port) {
        const int64_t universe = c.GetIntValue(QStringLiteral("dmx,ports,%1,universe").arg(port), -1);
        const int64_t direction = c.GetIntValue(QStringLiteral("dmx,ports,%1,direction").arg(port), -1);
        if (direction != 0 && universe > universes)
            flags |= 1;
        // On the model whose ports A and C are inputs and B and D outputs.
        if ((model == 224 || model == 0) && ((port % 2 == 0 && direction == 2) || (port % 2 == 1 && direction == 1)))
            flags |= 1;
    }
    int64_t used = 0;
    for (int64_t u = 0; u < universes; ++u) {
        const int64_t channels = c.GetIntValue(QStringLiteral("dmx,universes,%1,channels").arg(u), -1);
        used += channels < 0 ? 512 : channels;
    }
    if (c.GetIntValue(QStringLiteral("dmx,channelCount"), -1) < used)
        flags |= 4;
    return flags;
}
