#include "app/NavigatorWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>

#include "app/AddRemoteWindow.h"
#include "app/App.h"
#include "app/AppPictures.h"
#include "app/IdentifyWindow.h"
#include "app/NavigatorDropTypes.h"
#include "app/NavigatorToolbar.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "core/FileExtensions.h"
#include "core/Logging.h"
#include "core/PreferencesModule.h"
#include "device/Brevant.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Ui.h"

namespace {
QPointer<NavigatorWindow> gNavigatorWindow;
}

NavigatorWindow::NavigatorWindow()
    : mDeviceList(new QVDeviceListBox), mProjectList(new QVProjectListBox), mToolbar(new NavigatorToolbar(this)),
      mOfflineNoItemsLabel(new QLabel)
{
    AppPictures::Register();
    setWindowTitle(QStringLiteral("Brevant Studio 2"));
    setMenuBar(platform::MenuModel::Shared().BuildMenuBar(this));
    addToolBar(mToolbar);
    auto *content = new QWidget;
    mDeviceList->setParent(content);
    mDeviceList->setGeometry(16, 32, 668, 172);
    mProjectList->setParent(content);
    mProjectList->setGeometry(16, 236, 668, 172);
    mOfflineNoItemsLabel->setParent(content);
    mOfflineNoItemsLabel->setGeometry(16, 290, 668, 40);
    mOfflineNoItemsLabel->setAlignment(Qt::AlignCenter);
    mOfflineNoItemsLabel->setText(
        QStringLiteral("No offline shows. Drag a show folder here\nfrom the Desktop or from a Brevant above."));
    mOfflineNoItemsLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCentralWidget(content);
    resize(700, 430 + mToolbar->sizeHint().height());

    connect(mToolbar, &platform::Toolbar::Action, this, &NavigatorWindow::WindowToolbar_Action);
    connect(mToolbar, &platform::Toolbar::Open, this, &NavigatorWindow::EnableToolbarItems);
    connect(mDeviceList, &QVDeviceListBox::ToolbarItemsMayNeedUpdating, this, &NavigatorWindow::EnableToolbarItems);
    connect(mDeviceList, &SuperListBox::Change, this, &NavigatorWindow::EnableToolbarItems);
    connect(mDeviceList, &platform::ListBox::DoubleClick, this, &NavigatorWindow::DoEditSelectedDevices);
    connect(mProjectList, &platform::ListBox::DoubleClick, this, &NavigatorWindow::DoEditSelectedProjects);
    connect(mProjectList, &QVProjectListBox::ListBecameEmpty, mOfflineNoItemsLabel, &QLabel::setVisible);
    connect(mDeviceList, &platform::ListBox::Open, this, [this] {
        mDeviceList->SetAcceptDrops(true);
        Q_UNUSED(NavigatorDropTypes::All());
    });

    using platform::MenuDispatcher::Register;
    Register(this, QStringLiteral("BrevantAddRemote"), [this] {
        DoAddRemoteDevice();
        return true;
    });
    Register(this, QStringLiteral("BrevantIdentify"), [this] {
        HandleIdentify();
        return true;
    });

    AddRememberedRemoteDevices();
    mTimer.setInterval(kTickMs);
    connect(&mTimer, &QTimer::timeout, this, &NavigatorWindow::TimerAction);
    mTimer.start();
}

NavigatorWindow *NavigatorWindow::Instance()
{
    if (!gNavigatorWindow) {
        gNavigatorWindow = new NavigatorWindow;
        gNavigatorWindow->setAttribute(Qt::WA_DeleteOnClose);
        gNavigatorWindow->show();
    }
    return gNavigatorWindow;
}

bool NavigatorWindow::Exists()
{
    return gNavigatorWindow;
}

void NavigatorWindow::AddRememberedRemoteDevices()
{
    const auto &prefs = PreferencesModule::Preferences;
    if (!prefs)
        return;
    for (const QJsonObject &entry : prefs->JSONArrayValue(QStringLiteral("RemoteDevices"))) {
        auto device = Brevant::MakeShared();
        device->deviceName = entry.value(QStringLiteral("Name")).toString();
        device->ipAddress = entry.value(QStringLiteral("Address")).toString();
        device->serialNumber = entry.value(QStringLiteral("Serial")).toString();
        device->model = entry.value(QStringLiteral("Model")).toInteger(-1);
        device->isRemote = true;
        if (!device->ipAddress.isEmpty())
            mDeviceList->AddDeviceToList(device);
    }
}

void NavigatorWindow::HandleOpenShow(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isDir() && FileExtensions::IsValidBrevantProject(folder)) {
        AddFolderItemToProjectList(folder, true);
        return;
    }
    const QString name = "\"" + info.fileName() + "\"";
    platform::Ui::Current().Message(info.isDir() ? "The directory " + name + " is not a show project directory."
                                                 : "The selected file " + name + " is not a show project directory.");
}

void NavigatorWindow::AddFolderItemToProjectList(const QString &folder, bool openEditor)
{
    if (!FileExtensions::IsValidBrevantProject(folder))
        return;
    const QVProjectListRowDataPtr data = mProjectList->AddProjectToList(folder);
    mProjectList->setSelectedRow(mProjectList->RowOf(data));
    if (openEditor && App::Instance())
        App::Instance()->InvokeEditorWindow(data->brevant, QDir(data->file).path() + QLatin1Char('/'));
}

void NavigatorWindow::OpenWindowForDevice(int row)
{
    const QVDeviceListRowDataPtr data = mDeviceList->rowData(row);
    Brevant *device = mDeviceList->FindParentBrevantForRow(row);
    if (!data || !device || !App::Instance())
        return;
    device->authFailCount = 0;
    App::Instance()->InvokeEditorWindow(mDeviceList->SharedDevice(device),
                                        data->isShow ? data->showPath : device->activeShowPath);
}

void NavigatorWindow::OpenWindowForProject(int row)
{
    const QVProjectListRowDataPtr data = mProjectList->rowData(row);
    if (!data || !data->brevant) {
        platform::Ui::Current().Beep();
        return;
    }
    if (!QFileInfo(data->file).isDir()) {
        platform::Ui::Current().Message(QStringLiteral("This show can not be opened, because the original file has "
                                                       "been renamed, moved, or deleted."));
        return;
    }
    if (App::Instance())
        App::Instance()->InvokeEditorWindow(data->brevant, QDir(data->file).path() + QLatin1Char('/'));
}

void NavigatorWindow::DoEditSelectedDevices()
{
    for (int row = 0; row < mDeviceList->ListCount(); ++row) {
        if (mDeviceList->Selected(row))
            OpenWindowForDevice(row);
    }
}

void NavigatorWindow::DoEditSelectedProjects()
{
    for (int row = 0; row < mProjectList->ListCount(); ++row) {
        if (mProjectList->Selected(row))
            OpenWindowForProject(row);
    }
}

void NavigatorWindow::AddBrevantToList(const std::shared_ptr<Brevant> &device, bool justAdded)
{
    const QVDeviceListRowDataPtr data = mDeviceList->AddDeviceToList(device);
    if (justAdded && data->isRemote)
        data->remotePingTimeout = 1;
}

void NavigatorWindow::DoAddRemoteDevice()
{
    AddRemoteWindow::Instance()->open();
}

void NavigatorWindow::HandleIdentify()
{
    for (int row = 0; row < mDeviceList->ListCount(); ++row) {
        if (!mDeviceList->Selected(row))
            continue;
        if (Brevant *device = mDeviceList->FindParentBrevantForRow(row))
            Brevant::SendKelscriptUDPMulticast("#IDEN|" + device->serialNumber + "|1");
    }
    IdentifyWindow dialog(this);
    connect(&dialog, &IdentifyWindow::IdentifyStop, this, [this, &dialog] { DelegateIdentifyStop(&dialog); });
    dialog.exec();
}

void NavigatorWindow::DelegateIdentifyStop(IdentifyWindow *)
{
    for (int row = 0; row < mDeviceList->ListCount(); ++row) {
        if (!mDeviceList->Selected(row))
            continue;
        if (Brevant *device = mDeviceList->FindParentBrevantForRow(row))
            Brevant::SendKelscriptUDPMulticast("#IDEN|" + device->serialNumber + "|0");
    }
}

void NavigatorWindow::TimerAction()
{
    const App *app = App::Instance();
    if (app && app->timerSemaphore > 0)
        return;
    mDeviceList->HandleTimerTick();
}

void NavigatorWindow::WindowToolbar_Action(platform::ToolItem *item)
{
    const QString name = item->name();
    if (name == QLatin1String("EditItem"))
        DoEditSelectedDevices();
    else if (name == QLatin1String("AddRemoteItem"))
        DoAddRemoteDevice();
    else if (name == QLatin1String("IdentifyItem"))
        HandleIdentify();
    else
        qCDebug(lcUi).noquote() << "Unhandled Toolbar Item \"" + name + "\"";
}

void NavigatorWindow::EnableToolbarItems()
{
    const bool selected = mDeviceList->SelCount() > 0;
    const bool deviceKnown = selected && mDeviceList->FindParentBrevantForRow(mDeviceList->ListIndex());
    mToolbar->EditItem->setEnabled(selected);
    mToolbar->IdentifyItem->setEnabled(deviceKnown);
    // The show and device-settings commands come with the navigator's own commands.
    for (platform::ToolItem *item : {mToolbar->OpenURLItem, mToolbar->NewShowItem, mToolbar->DeleteShowItem,
                                     mToolbar->SetActiveItem, mToolbar->NetworkItem, mToolbar->ClockItem})
        item->setEnabled(false);
}
