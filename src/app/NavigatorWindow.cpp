/*
 * Builds and runs the program's single navigator window, with the online devices above, the
 * offline projects below and a movable bar between them. Instance constructs it, opens its
 * controls, shows it and then calls Event_Open, which restores the stored layout, starts the timer
 * and adds the remembered devices. From then on each tick looks for devices, and the lists and
 * toolbar call the handlers bound in BindEvents. Closing it is turned into quitting the program;
 * the close that comes with the quit runs Event_Close, which stores the size and stops the timer
 * and sockets. Transfers and the device list's drags are handled in NavigatorTransfer.cpp.
 */
#include "app/NavigatorWindow.h"

#include <QCloseEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QUdpSocket>
#include <algorithm>

#include "app/App.h"
#include "app/AppPictures.h"
#include "app/EditorWindow.h"
#include "app/NavigatorDropTypes.h"
#include "app/NavigatorToolbar.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "controls/FocusRing.h"
#include "controls/Labels.h"
#include "controls/RoundedRectLabel.h"
#include "controls/SmartSplitter.h"
#include "core/PreferencesModule.h"
#include "device/Brevant.h"
#include "platform/Anchors.h"
#include "platform/ContextualMenu.h"
#include "platform/DragItem.h"
#include "platform/MenuModel.h"
#include "platform/WindowControls.h"
#include "platform/WindowExtensions.h"

namespace {
// Becomes null by itself when the window is destroyed, so Instance never hands out a dangling
// pointer.
QPointer<NavigatorWindow> gNavigatorWindow;

const QString kPreferredWidth = QStringLiteral("NavigatorPreferredWidth");
const QString kPreferredHeight = QStringLiteral("NavigatorPreferredHeight");
const QString kSplitterPosition = QStringLiteral("SplitterPositionNav");
const QString kColumnWidths = QStringLiteral("NavigatorColumnWidths");

PreferencesModule::Prefs *Prefs()
{
    // May be null, and each caller tests for that: without preferences the window keeps its
    // designed layout and stores nothing.
    return PreferencesModule::Preferences.get();
}

// The area the controls are placed in; its resize comes after the edge locks have been applied, which
// the splitter's new limit depends on.
class NavigatorContent : public QWidget {
public:
    explicit NavigatorContent(std::function<void()> resized) : mResized(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (mResized)
            mResized();
    }

private:
    std::function<void()> mResized;
};

// Left and top count from the parent's corner, in the layout of the designed size.
void Place(QWidget *control, int left, int top, int width, int height, int locks)
{
    control->setGeometry(left, top, width, height);
    platform::Anchors::Lock(control, locks);
}

// Controls with kLTR keep their height and follow the width. Those with kLTRB, the project list
// and its ring, also take up whatever height the window gains.
constexpr int kLTR = platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right;
constexpr int kLTRB = kLTR | platform::Anchors::Bottom;
} // namespace

NavigatorWindow::NavigatorWindow()
{
    AppPictures::Register();
    setWindowTitle(QStringLiteral("Brevant Navigator"));
    setMenuBar(platform::MenuModel::Shared().BuildMenuBar(this));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(palette);
    // The controls come first, as BindEvents connects to them through their pointers.
    CreateControls();
    BindEvents();
    AddMenuHandlers();
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Also replaces the minimum just set with one that allows for the menu bar and toolbar.
    SetContentSize(kDesignedWidth, kDesignedHeight);
    // The navigator closes only when the program quits. Set before the window is first shown:
    // changing a shown window's flags makes it anew.
    WindowExtensions::SetCloseBox(this, false);
}

NavigatorWindow::~NavigatorWindow()
{
    // Event_Close empties this list, so sockets are left here only if the window is destroyed
    // without having closed.
    qDeleteAll(mDiscoverySockets);
}

NavigatorWindow *NavigatorWindow::Instance()
{
    if (!gNavigatorWindow) {
        auto *window = new NavigatorWindow;
        // Stored before the window is shown and opened, so code reached from there that calls
        // Instance gets this window and does not build a second one.
        gNavigatorWindow = window;
        // An accepted close deletes the window, which also clears gNavigatorWindow. Pointers taken
        // from Instance should not be kept beyond that.
        window->setAttribute(Qt::WA_DeleteOnClose);
        platform::WindowControls::OpenControls(window->mContent);
        // Shown first: the restored size then reaches the controls through their edge locks.
        window->show();
        window->Event_Open();
    }
    return gNavigatorWindow;
}

// Unlike Instance, this does not create the window, so it suits code that must not bring the
// navigator up as a side effect.
bool NavigatorWindow::Exists()
{
    return gNavigatorWindow;
}

void NavigatorWindow::CreateControls()
{
    mContent = new NavigatorContent([this] { Event_Resized(); });
    platform::WindowControls::MarkAsContainer(mContent);
    // Given its designed size before any control is placed, since the positions below are worked
    // out for that size.
    mContent->resize(kDesignedWidth, kDesignedHeight);
    setCentralWidget(mContent);

    mProjectFocusRing = new FocusRing(mContent);
    mProjectFocusRing->setObjectName(QStringLiteral("ProjectFocusRing"));
    Place(mProjectFocusRing, 13, 237, 674, 150, kLTRB);
    mProjectFocusRing->setVisible(false);

    mDeviceFocusRing = new FocusRing(mContent);
    mDeviceFocusRing->setObjectName(QStringLiteral("DeviceFocusRing"));
    Place(mDeviceFocusRing, 13, 29, 674, 178, kLTR);
    mDeviceFocusRing->setVisible(false);

    mDeviceList = new QVDeviceListBox(mContent);
    mDeviceList->setObjectName(QStringLiteral("DeviceList"));
    Place(mDeviceList, 16, 32, 668, 172, kLTR);
    mDeviceList->dragRealImage = true;

    mToolbar = new NavigatorToolbar(this);
    mToolbar->setObjectName(QStringLiteral("WindowToolbar"));
    addToolBar(mToolbar);

    auto makeHeading = [this](const QString &name, const QString &text, int top) {
        return MakeLabel(mContent, text,
                         {.name = name,
                          .frame = QRect(16, top, 668, 20),
                          .locks = kLTR,
                          .bold = true,
                          .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    };
    mOnlineLabel = makeHeading(QStringLiteral("OnlineLabel"), QStringLiteral("Online Devices"), 8);
    mOfflineLabel = makeHeading(QStringLiteral("OfflineLabel"), QStringLiteral("Offline Project Files"), 216);

    mProjectList = new QVProjectListBox(mContent);
    mProjectList->setObjectName(QStringLiteral("ProjectList"));
    Place(mProjectList, 16, 240, 668, 144, kLTRB);
    mProjectList->dragRealImage = true;

    // Inside the project list, so it moves with it; 20 and 32 from the list's corner.
    mOfflineNoItemsLabel = new RoundedRectLabel(mProjectList);
    mOfflineNoItemsLabel->setObjectName(QStringLiteral("OfflineNoItemsLabel"));
    Place(mOfflineNoItemsLabel, 36 - 16, 272 - 240, 628, 43, kLTR);
    mOfflineNoItemsLabel->label = QStringLiteral("No offline shows. Drag a show folder here\r"
                                                 "from the Desktop or from a Brevant above.");
    // Clicks on the notice go through to the list under it.
    mOfflineNoItemsLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    mSplitter = new SmartSplitter(mContent);
    mSplitter->setObjectName(QStringLiteral("Splitter"));
    // The bar starts just under the device list, which ends at 32 + 172 = 204.
    Place(mSplitter, 16, 208, 668, 10, kLTR);
    mSplitter->MinLimit = kSplitterMinLimit;
    // A starting value: once the splitter is open, Event_Resized works out the limit from the
    // project list's position.
    mSplitter->MaxLimit = 300;
    mSplitter->StopAtMinOffset = true;
    mSplitter->StopAtMaxOffset = true;

    mOnlineNoItemsLabel = new RoundedRectLabel(mContent);
    mOnlineNoItemsLabel->setObjectName(QStringLiteral("OnlineNoItemsLabel"));
    Place(mOnlineNoItemsLabel, 36, 64, 628, 43, kLTR);
    mOnlineNoItemsLabel->label = QStringLiteral("No online Brevants.\rSearching the local network\u2026");
    mOnlineNoItemsLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden at first, as no device has had time to answer. TimerAction shows it if the list is
    // still empty when the startup ticks run out.
    mOnlineNoItemsLabel->setVisible(false);

    // The lists are the only controls that take the focus, the device list first.
    for (QWidget *control : {static_cast<QWidget *>(mProjectFocusRing), static_cast<QWidget *>(mDeviceFocusRing),
                             static_cast<QWidget *>(mOfflineNoItemsLabel),
                             static_cast<QWidget *>(mOnlineNoItemsLabel), static_cast<QWidget *>(mSplitter)})
        control->setFocusPolicy(Qt::NoFocus);
    setTabOrder(mDeviceList, mProjectList);
}

// Two kinds of binding are used. Where a list merely reports something, its signal is connected;
// where it needs an answer, such as whether a drag is refused or a menu was handled, a function is
// assigned to it. A function slot holds one handler, so a second assignment replaces the first.
void NavigatorWindow::BindEvents()
{
    // The lists take no Edit items: nothing in them can be cut, copied or pasted, so the items stay off.
    connect(mDeviceList, &platform::ListBox::DoubleClick, this, &NavigatorWindow::DoEditSelectedDevices);
    // Every change of the selection, also a row removed, rebuilt or timed out by code.
    connect(mDeviceList, &platform::ListBox::Change, this, &NavigatorWindow::EnableToolbarItems);
    // A tag that is not a number arrives as 0.
    mDeviceList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        return DeviceList_ContextualMenuAction(item.tag.toInt());
    };
    mDeviceList->ConstructContextualMenu = [this](platform::ContextualMenu &menu, int, int) {
        return DeviceList_ConstructContextualMenu(menu);
    };
    connect(mDeviceList, &platform::ListBox::Close, this, &NavigatorWindow::DeviceList_Close);
    connect(mDeviceList, &platform::ListBox::Open, this, &NavigatorWindow::DeviceList_Open);
    connect(mDeviceList, &platform::ListBox::GotFocus, this, &NavigatorWindow::DeviceList_GotFocus);
    mDeviceList->DragRow = [this](platform::DragItem &drag, int row) { return DeviceList_DragRow(drag, row); };
    connect(mDeviceList, &platform::ListBox::DropObject, this,
            [this](const platform::DragItem &drag, Qt::DropAction) { DeviceList_DropObject(drag); });
    mDeviceList->DragEnter = [this](const platform::DragItem &drag, Qt::DropAction) {
        return DeviceList_DragEnter(drag);
    };
    // The signal's own value is passed to setVisible, so the same connection shows the notice when
    // the list empties and hides it when a row arrives.
    connect(mDeviceList, &QVDeviceListBox::ListBecameEmpty, mOnlineNoItemsLabel, &QWidget::setVisible);
    connect(mDeviceList, &platform::ListBox::LostFocus, this, &NavigatorWindow::DeviceList_LostFocus);
    connect(mDeviceList, &QVDeviceListBox::ToolbarItemsMayNeedUpdating, this, &NavigatorWindow::EnableToolbarItems);
    connect(mDeviceList, &QVDeviceListBox::DeleteShow, this, &NavigatorWindow::DeviceList_DeleteShow);
    connect(mDeviceList, &QVDeviceListBox::DeviceNamesChanged, this, [] { EditorWindow::UpdateAllWindowTitles(); });

    connect(mToolbar, &platform::Toolbar::Action, this, &NavigatorWindow::WindowToolbar_Action);
    connect(mToolbar, &platform::Toolbar::Open, this, &NavigatorWindow::EnableToolbarItems);

    connect(mProjectList, &platform::ListBox::GotFocus, this, &NavigatorWindow::ProjectList_GotFocus);
    connect(mProjectList, &platform::ListBox::DoubleClick, this, &NavigatorWindow::DoEditSelectedProjects);
    connect(mProjectList, &platform::ListBox::DropObject, this,
            [this](const platform::DragItem &drag, Qt::DropAction) { ProjectList_DropObject(drag); });
    connect(mProjectList, &platform::ListBox::Open, this, &NavigatorWindow::ProjectList_Open);
    mProjectList->DragEnter = [this](const platform::DragItem &drag, Qt::DropAction) {
        return ProjectList_DragEnter(drag);
    };
    // Judged by the same test as on entering, so the answer cannot change while the drag moves
    // over the list.
    mProjectList->DragOver = [this](int, int, const platform::DragItem &drag, Qt::DropAction) {
        return ProjectList_DragEnter(drag);
    };
    mProjectList->DragRow = [this](platform::DragItem &drag, int row) { return ProjectList_DragRow(drag, row); };
    connect(mProjectList, &QVProjectListBox::ListBecameEmpty, mOfflineNoItemsLabel, &QWidget::setVisible);
    connect(mProjectList, &platform::ListBox::LostFocus, this, &NavigatorWindow::ProjectList_LostFocus);
    mProjectList->ConstructContextualMenu = [this](platform::ContextualMenu &menu, int, int) {
        return ProjectList_ConstructContextualMenu(menu);
    };
    mProjectList->ContextualMenuAction = [this](const platform::ContextualMenu::Item &item) {
        return ProjectList_ContextualMenuAction(item.tag.toInt());
    };

    connect(mSplitter, &SmartSplitter::Open, this, &NavigatorWindow::Splitter_Open);
    connect(mSplitter, &SmartSplitter::UserMoved, this, &NavigatorWindow::Splitter_UserMoved);
}

// Sizes the window so that the content, not the outer frame, gets the given size. If the window is
// 500 high and its content 430, the frame takes 70, and asking for 400 makes the window 470.
void NavigatorWindow::SetContentSize(int width, int height)
{
    // The frame around the content (menu bar, toolbar) is whatever the layout gives it.
    if (layout())
        layout()->activate();
    // The layout has to be activated before this, or the content's size could be out of date and
    // the difference wrong. The lower bound of zero keeps an odd reading from shrinking the
    // window.
    const int extraWidth = std::max(0, this->width() - mContent->width());
    const int extraHeight = std::max(0, this->height() - mContent->height());
    setMinimumSize(kMinimumWidth + extraWidth, kMinimumHeight + extraHeight);
    resize(width + extraWidth, height + extraHeight);
}

// ---- life ----

void NavigatorWindow::Event_Open()
{
    // The stored layout, the timer and the remembered devices must be set up once only; a second
    // run would start another timer and add the devices again.
    if (mOpened)
        return;
    mOpened = true;
    if (PreferencesModule::Prefs *prefs = Prefs()) {
        const qint64 width = prefs->IntegerValue(kPreferredWidth, -1);
        const qint64 height = prefs->IntegerValue(kPreferredHeight, -1);
        // -1 stands for a value not stored. Both must be there: a width without a height is
        // ignored and the designed size stays.
        if (width != -1 && height != -1)
            SetContentSize(int(std::max<qint64>(width, kMinimumWidth)), int(std::max<qint64>(height, kMinimumHeight)));
        // Restored after the size, because resizing the content changes how far down the bar may
        // go.
        const qint64 splitter = prefs->IntegerValue(kSplitterPosition, -1);
        if (splitter > 0)
            mSplitter->setPosition(splitter);
    }
    CheckInterfaces();
    mTimer = new QTimer(this);
    connect(mTimer, &QTimer::timeout, this, &NavigatorWindow::TimerAction);
    mTimer->start(kTickMs);
    // The first tick is run by hand, so the search starts now and not one interval later. It also
    // counts as one of the startup ticks.
    TimerAction();

    if (PreferencesModule::Prefs *prefs = Prefs()) {
        for (const QJsonObject &entry : prefs->JSONArrayValue(PreferencesModule::kRemoteDevices)) {
            const QStringList members = {"Name", "Address", "Serial", "Model"};
            // An entry that lacks any of the four members is skipped, and the others are still
            // added.
            if (!std::all_of(members.begin(), members.end(), [&](const QString &m) { return entry.contains(m); }))
                continue;
            // Going through a variant accepts a member stored as text or as a number: a Model of
            // "12" and one of 12 both give 12.
            const auto text = [&](const char *member) { return entry.value(QLatin1String(member)).toVariant(); };
            auto device = Brevant::MakeShared(DeviceIdentity::Remembered(
                text("Name").toString(), text("Address").toString(), text("Serial").toString(),
                text("Model").toLongLong()));
            mDeviceList->AddDeviceToList(device);
        }
    }
}

void NavigatorWindow::TimerAction()
{
    if (mClosed || !mDeviceList)
        return;
    const App *app = App::Instance();
    // While the semaphore is above zero the whole tick is skipped, the startup countdown included,
    // so the notice about no devices is put off as well.
    if (app && app->timerSemaphore() > 0)
        return;
    CheckInterfaces();
    SendPings();
    mDeviceList->HandleTimerTick();
    // Counts down once to zero and then stays there. With 3 left, the third tick from now shows
    // the notice if the list is empty; after that, showing and hiding it is up to the list's
    // ListBecameEmpty signal.
    if (mStartupCount > 0) {
        --mStartupCount;
        if (mStartupCount == 0 && mDeviceList->ListCount() == 0)
            mOnlineNoItemsLabel->setVisible(true);
    }
}

void NavigatorWindow::StatusChangedHandler(Brevant *device)
{
    mDeviceList->RefreshRow(mDeviceList->RowForDevice(device));
}

// True keeps the window open. A close by the user is refused and a quit is queued in its place;
// when that quit closes the window, appQuitting is true and the close goes through.
bool NavigatorWindow::Event_CancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    // Closing the navigator is quitting; the quit asks again, this time as quitting.
    if (auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance()))
        QTimer::singleShot(0, app, &platform::Application::QuitApplication);
    return true;
}

void NavigatorWindow::closeEvent(QCloseEvent *event)
{
    const auto *app = qobject_cast<platform::Application *>(QCoreApplication::instance());
    // Once Event_Close has run, a further close is not questioned again. Without a platform
    // application the close counts as not quitting.
    if (!mClosed && Event_CancelClose(app && app->IsQuitting())) {
        event->ignore();
        return;
    }
    Event_Close();
    QMainWindow::closeEvent(event);
}

void NavigatorWindow::Event_Close()
{
    if (mClosed)
        return;
    mClosed = true;
    if (PreferencesModule::Prefs *prefs = Prefs()) {
        // The content's size is stored because Event_Open passes it to SetContentSize, which adds
        // the frame. Storing the outer size would make the window grow by the frame at each start.
        // A size below the minimum is not stored, and the earlier one stays.
        if (mContent->width() >= kMinimumWidth && mContent->height() >= kMinimumHeight) {
            prefs->SetIntegerValue(kPreferredWidth, mContent->width());
            prefs->SetIntegerValue(kPreferredHeight, mContent->height());
        }
    }
    // deleteLater keeps the timer alive until control is back in the event loop, so this also
    // works if the close began inside its own timeout.
    if (mTimer) {
        mTimer->stop();
        mTimer->deleteLater();
        mTimer = nullptr;
    }
    // Each socket leaves the list before it is scheduled for deletion, so the destructor does not
    // delete it a second time.
    while (!mDiscoverySockets.isEmpty()) {
        QUdpSocket *socket = mDiscoverySockets.takeLast();
        socket->close();
        socket->deleteLater();
    }
}

// ---- layout ----

void NavigatorWindow::DeviceList_Open()
{
    if (PreferencesModule::Prefs *prefs = Prefs()) {
        // The string is one that DeviceList_Close got from ColumnWidths. When none is stored the
        // list keeps its own widths.
        const QString widths = prefs->StringValue(kColumnWidths, QString());
        if (!widths.isEmpty())
            mDeviceList->SetColumnWidths(widths);
    }
    mDeviceList->SetAcceptDrops(true);
    Q_UNUSED(NavigatorDropTypes::All());
}

void NavigatorWindow::DeviceList_Close()
{
    if (PreferencesModule::Prefs *prefs = Prefs())
        prefs->SetStringValue(kColumnWidths, mDeviceList->ColumnWidths());
}

void NavigatorWindow::ProjectList_Open()
{
    mProjectList->SetAcceptDrops(true);
}

// Clears the other list's selection, so that commands on the selection have one list to act on.
void NavigatorWindow::DeviceList_GotFocus()
{
    mProjectList->setSelectedRow(-1);
    // Needed here, because the project list's selection changes are not connected to the toolbar.
    EnableToolbarItems();
    mDeviceFocusRing->setVisible(true);
}

void NavigatorWindow::DeviceList_LostFocus()
{
    // Just the ring goes; the selection stays, so a click on the toolbar still finds its row.
    mDeviceFocusRing->setVisible(false);
}

void NavigatorWindow::ProjectList_GotFocus()
{
    mDeviceList->setSelectedRow(-1);
    EnableToolbarItems();
    mProjectFocusRing->setVisible(true);
}

void NavigatorWindow::ProjectList_LostFocus()
{
    mProjectFocusRing->setVisible(false);
}

void NavigatorWindow::Splitter_Open()
{
    // The device list and its ring are above the bar, the rest below it. The notice about no
    // offline shows needs no attaching, as it is a child of the project list.
    for (QWidget *control : {static_cast<QWidget *>(mDeviceList), static_cast<QWidget *>(mDeviceFocusRing),
                             static_cast<QWidget *>(mOfflineLabel), static_cast<QWidget *>(mProjectList),
                             static_cast<QWidget *>(mProjectFocusRing)})
        mSplitter->attach(control);
    // The bar stops at its limits themselves: attaching must not widen them by the controls' sizes.
    mSplitter->setMinLimitOffset(int64_t(0));
    mSplitter->setMaxLimitOffset(int64_t(0));
}

// Stored at each move by the user. Moves made by code, as when the window is resized, do not
// overwrite the user's choice.
void NavigatorWindow::Splitter_UserMoved()
{
    if (PreferencesModule::Prefs *prefs = Prefs())
        prefs->SetIntegerValue(kSplitterPosition, mSplitter->position());
}

void NavigatorWindow::Event_Resized()
{
    // The content can be resized before the splitter exists or has been opened, and then there is
    // no limit to adjust yet.
    if (!mSplitter || !mSplitter->IsOpened())
        return;
    const QRect list = platform::WindowControls::Bounds(mProjectList);
    // Leaves the project list at least 100 high under the bar. At the designed size it ends at 240
    // + 144 = 384, so the limit is 284. The sum is used because QRect's bottom() would be one
    // less.
    mSplitter->setMaxLimit(list.top() + list.height() - 100);
    // Called after the new limit is set, so that the splitter works with the current one.
    mSplitter->behave();
}

// ---- shared helpers ----

QWidget *NavigatorWindow::FocusedControl() const
{
    // For a window this is the child that has the focus or would get it on activation, so there
    // can be an answer while another window is active. The window itself does not count as a
    // control.
    QWidget *focus = focusWidget();
    return focus && focus != this ? focus : nullptr;
}

// For a show's row this is the device the show belongs to. A caller that keeps the result also
// keeps the device alive, even after its row has gone.
std::shared_ptr<Brevant> NavigatorWindow::SelectedDevice()
{
    return mDeviceList->SharedDevice(mDeviceList->FindParentBrevantForRow(mDeviceList->selectedRow()));
}

void NavigatorWindow::RedrawDeviceList()
{
    mDeviceList->InvalidateAllCells();
}
