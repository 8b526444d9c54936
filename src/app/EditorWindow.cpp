// The window itself: its controls and layout, opening, the switch between the active and an
// inactive show, the title, the remembered size, the command line's focus, and closing.
#include "app/EditorWindow.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMenuBar>
#include <algorithm>
#include <optional>

#include "app/App.h"
#include "app/ClosedWindowStores.h"
#include "app/NavigatorWindow.h"
#include "app/QVCommandField.h"
#include "app/QVDeviceListBox.h"
#include "app/WindowClosing.h"
#include "base/Text.h"
#include "controls/NQSourceList.h"
#include "controls/WindowShield.h"
#include "core/DebugExtensions.h"
#include "core/PreferencesModule.h"
#include "core/StringExtensions.h"
#include "device/QVShowConfig.h"
#include "panels/EditorPanelView.h"
#include "panels/GoneFolders.h"
#include "panels/LivePoller.h"
#include "panels/QVEditorPanel.h"
#include "platform/Anchors.h"
#include "platform/BlockingCalls.h"
#include "platform/Clock.h"
#include "platform/MenuModel.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"
#include "support/DeferredNotice.h"

namespace {
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 600;
const QString kPreferredWidth = QStringLiteral("EditorWindowPreferredWidth");
const QString kPreferredHeight = QStringLiteral("EditorWindowPreferredHeight");
} // namespace

EditorWindow::EditorWindow(std::shared_ptr<Brevant> device, const QString &showPath,
                           std::shared_ptr<QVShowConfig> config, QWidget *parent)
    : QMainWindow(parent), mObservers([this] { return mConfig ? mConfig->config : nullptr; })
{
    DebugExtensions::Assert(device != nullptr,
                            QStringLiteral("EditorWindow Constructor called without specifying a Brevant object"));
    mBrevant = std::move(device);
    mShowPath = showPath;
    mConfig = std::move(config);
    setAttribute(Qt::WA_DeleteOnClose);
    mListingNotices = new QObject(this);
    if (mBrevant) {
        mRequests = new EditorWindowRequests(mBrevant, this, [this] { return mShowPath; });
        connect(mRequests, &EditorWindowRequests::ChangeWaitingChanged, this, &EditorWindow::UpdateDeviceNotice);
        connect(mRequests, &EditorWindowRequests::ShowFolderFoundGone, this, &EditorWindow::FolderGone);
    }
    mClosing = new WindowClosing(
        this, mRequests,
        {[this] { return mClosed; }, [this] { return mMustClose; }, [this] { return OpenPanels(); },
         [this] {
             if (mBrevant && mBrevant->Identity().online)
                 return QStringLiteral("on \"%1\"").arg(mBrevant->Identity().deviceName);
             return QStringLiteral("in \"%1\"").arg(StringExtensions::PathLeaf(mShowPath));
         },
         [this] { return StringExtensions::PathLeaf(mShowPath); }});
    connect(mClosing, &WindowClosing::CloseCancelled, this, &EditorWindow::CloseCancelled);

    Layout();
    CreateControls();
    AddMenuHandlers();
    // The controls open before the window does, as they would when a window opens.
    platform::WindowControls::OpenControls(this);
    Event_Open();

    if (mBrevant && mBrevant->Identity().online) {
        isShowActive(platform::SameText(mShowPath, mBrevant->Identity().activeShowPath));
        if (mIsShowActive)
            mBrevant->SetActiveWindow(this);
    } else {
        isShowActive(false);
    }
    UpdateWindowTitle();

    int64_t width = -1;
    int64_t height = -1;
    if (PreferencesModule::Preferences) {
        width = PreferencesModule::Preferences->IntegerValue(kPreferredWidth, -1);
        height = PreferencesModule::Preferences->IntegerValue(kPreferredHeight, -1);
    }
    if (width > 0 && height > 0) {
        const QSize size(int(std::min<int64_t>(width, 32000)), int(std::min<int64_t>(height, 32000)));
        resize(size.width(), size.height() + menuBar()->sizeHint().height());
        // The content follows now, so that the locked controls move before anything else is placed.
        mContent->resize(size);
        platform::Anchors::FollowPendingResize(mContent);
    }
    // A hidden shield with no stored size takes the window's own.
    mOfflineWindowShield->setGeometry(0, 0, mContent->width(), mContent->height());
}

EditorWindow *EditorWindow::RunningShowWindowOf(const Brevant *device)
{
    if (!device)
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<EditorWindow *>(widget);
        if (window && !window->mClosed && window->brevant() == device && device->IsActiveWindow(window))
            return window;
    }
    return nullptr;
}

EditorWindow::~EditorWindow()
{
    // A window destroyed without closing (at quit) still leaves the registries.
    CloseWindow();
}

void EditorWindow::Layout()
{
    setMenuBar(platform::MenuModel::Shared().BuildMenuBar(this));
    setWindowTitle(QStringLiteral("Brevant 2"));
    mContent = new QWidget(this);
    mContent->setAutoFillBackground(true);
    QPalette palette = mContent->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    mContent->setPalette(palette);
    mContent->setMinimumSize(kDesignWidth, kDesignHeight);
    mContent->setMaximumSize(32000, 32000);
    setCentralWidget(mContent);
    resize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
    mContent->resize(kDesignWidth, kDesignHeight);
}

void EditorWindow::CreateControls()
{
    using platform::Anchors;
    mEditorPanel = new EditorPanelView(mContent);
    mEditorPanel->setGeometry(180, 0, 620, 430);
    mEditorPanel->showBorder = false;
    mEditorPanel->setFocusPolicy(Qt::NoFocus);
    Anchors::Lock(mEditorPanel, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    mCommandField = new QVCommandField(mContent);
    mCommandField->setGeometry(192, 442, 596, 146);
    mCommandField->showKelscriptHelper = true;
    mCommandField->setFocusPolicy(Qt::StrongFocus);
    Anchors::Lock(mCommandField, Anchors::Left | Anchors::Right | Anchors::Bottom);

    mSourceList = new NQSourceList(mContent);
    mSourceList->setGeometry(0, 0, 180, 600);
    mSourceList->Style = 2;
    Anchors::Lock(mSourceList, Anchors::Left | Anchors::Top | Anchors::Bottom);

    mOfflineWindowShield = new WindowShield(mContent);
    mOfflineWindowShield->setGeometry(-48, 0, 32, 32);
    mOfflineWindowShield->message = QStringLiteral("Brevant Offline");
    mOfflineWindowShield->hide();
    Anchors::Lock(mOfflineWindowShield, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);

    // Only while there is something to say, in the menu bar's free corner: nothing moves for it and
    // it covers nothing, so a click aimed at a row still lands on it. A menu bar the desktop draws
    // itself has no such corner: there the line goes above the page, which moves down below it.
    mDeviceNotice = new QLabel(mContent);
    mDeviceNotice->setObjectName(QStringLiteral("DeviceNotice"));
    mDeviceNotice->setIndent(8);
    mDeviceNotice->setAutoFillBackground(true);
    QPalette noticePalette = mDeviceNotice->palette();
    noticePalette.setColor(QPalette::Window, QColor(255, 236, 160));
    noticePalette.setColor(QPalette::WindowText, QColor(40, 30, 0));
    mDeviceNotice->setPalette(noticePalette);
    // Its own roles: in the menu bar it would take the bar's.
    mDeviceNotice->setBackgroundRole(QPalette::Window);
    mDeviceNotice->setForegroundRole(QPalette::WindowText);
    mDeviceNotice->hide();
    if (menuBar()->isNativeMenuBar()) {
        mDeviceNotice->setGeometry(mEditorPanel->x(), 0, kDesignWidth - mEditorPanel->x(), 22);
        mDeviceNotice->setWordWrap(true);
        Anchors::Lock(mDeviceNotice, Anchors::Left | Anchors::Top | Anchors::Right);
    } else {
        // As tall as the menus, so that the bar keeps its height.
        mDeviceNotice->setFixedHeight(menuBar()->sizeHint().height());
        mDeviceNotice->setContentsMargins(0, 0, mDeviceNotice->indent(), 0);
        menuBar()->setCornerWidget(mDeviceNotice, Qt::TopRightCorner);
    }

    setTabOrder(mSourceList, mCommandField);

    connect(mCommandField, &QVCommandField::FocusLeft, this, &EditorWindow::CommandField_LostFocus);
    connect(mCommandField, &QVCommandField::CommandSubmitted, this, &EditorWindow::CommandField_CommandSubmitted);
    connect(mSourceList, qOverload<NQSourceListItem::Ptr>(&NQSourceList::SelectedItem), this,
            &EditorWindow::SourceList_SelectedItem);
    connect(mSourceList, &NQSourceList::ClickedButton, this, &EditorWindow::SourceList_ClickedButton);
    connect(mSourceList, &platform::ListBox::GotFocus, this, &EditorWindow::SourceList_GotFocus);
    mSourceList->installEventFilter(this);
    if (mBrevant) {
        connect(mBrevant.get(), &Brevant::ShowFolderGone, this, &EditorWindow::ShowFolderGone);
        connect(mBrevant.get(), &Brevant::AnsweringChanged, this, [this](bool answering) {
            UpdateWindowTitle();
            UpdateDeviceNotice();
            // Back, perhaps restarted on another card: the navigation shows the stacks and zones it
            // holds now.
            if (answering)
                RefreshCueStacks();
        });
    }
}

void EditorWindow::Event_Open()
{
    DebugExtensions::Assert(mBrevant != nullptr, QStringLiteral("EditorWindow attempting to open without Brevant object"));
    mCommandField->device = mBrevant.get();
    mEditorPanel->device = mBrevant.get();
    mEditorPanel->editorWindow = this;
    // A window that must close stores nothing more: what it could not store has been told.
    mEditorPanel->keepLeft = [this](QVEditorPanel *panel) {
        return !mClosed && !mMustClose && mLeftPages.Keep(panel);
    };
    BuildSourceList();
    // A look for a stack or zone taken away lists the navigation's folder of them, so that the one
    // listing also shows what the card holds.
    if (GoneFolders *record = GoneFolders::Of(this))
        record->ListWith(this, [this](const QString &folder) {
            if (platform::SameText(folder, QStringLiteral("cues/")))
                RefreshCueStacks();
            else if (platform::SameText(folder, QStringLiteral("presets/"))) {
                // A cycle of the zones alone: its tag is one no cycle of both ever takes.
                mPresetsTag = std::min(mPresetsTag, 0) - 1;
                ListZones();
            }
            else
                return false;
            return true;
        });
    RefreshCueStacks();
    if (mBrevant)
        mBrevant->SystemStatusObserverAdd(this, this);
    WarningsChangedObserverAdd(this);
    if (mConfig) {
        ConfigLoadedHandler();
    } else if (mBrevant) {
        mConfig = std::make_shared<QVShowConfig>(mBrevant.get(), mShowPath);
        connect(mConfig.get(), &QVShowConfig::ConfigLoaded, this, &EditorWindow::ConfigLoadedHandler);
        mConfig->ReadConfig();
    }
    mPanelCache.clear();
    mCommandField->setFocus();
    // This window's device may share its name with that of a window already open.
    UpdateAllWindowTitles();
}

void EditorWindow::isShowActive(bool value)
{
    if (value == mIsShowActive)
        return;
    mIsShowActive = value;
    // The panel starts below the device notice while that is up.
    if (mOriginalCommandLineTopMargin == 0)
        mOriginalCommandLineTopMargin = mCommandField->y() - mEditorPanel->geometry().bottom() - 1;
    if (value) {
        mEditorPanel->resize(mEditorPanel->width(),
                             mCommandField->y() - mOriginalCommandLineTopMargin - mEditorPanel->y());
        mCommandField->show();
        if (mBrevant)
            mBrevant->SetActiveWindow(this);
    } else {
        if (mIsLiveViewShowing)
            mEditorPanel->ShowPanel(nullptr, {});
        mCommandField->hide();
        mEditorPanel->resize(mEditorPanel->width(), mContent->height() - mEditorPanel->y());
        if (mBrevant)
            mBrevant->ActiveWindowLeft(this);
    }
    UpdateWindowTitle();
    BuildSourceList();
    mSourceList->Rebuild();
    KeepSelection();
    RefreshCueStacks();
}

void EditorWindow::setShowPath(const QString &showPath)
{
    mShowPath = showPath;
    UpdateWindowTitle();
}

void EditorWindow::UpdateWindowTitle()
{
    if (mBrevant && mBrevant->Identity().online) {
        QString device = mBrevant->Identity().deviceName;
        // Two windows titled alike would not say which device each edits.
        if (DeviceNameShared())
            device += QStringLiteral(" at ") + mBrevant->Identity().ipAddress;
        QString title = StringExtensions::PathLeaf(mShowPath) + " (" + device + ")";
        if (mIsShowActive)
            title += QStringLiteral(" [ACTIVE]");
        if (!mBrevant->IsAnswering())
            title += QStringLiteral(" [NOT REACHABLE]");
        setWindowTitle(title);
    } else {
        setWindowTitle(StringExtensions::PathStripTrailingSlash(StringExtensions::PlatformPath(mShowPath)));
    }
}

void EditorWindow::UpdateAllWindowTitles()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<EditorWindow *>(widget); window && !window->mClosed)
            window->UpdateWindowTitle();
    }
}

bool EditorWindow::DeviceNameShared() const
{
    const QString &name = mBrevant->Identity().deviceName;
    if (name.isEmpty())
        return false;
    const auto namesake = [&](const Brevant *other) {
        return other && other != mBrevant.get() && platform::SameText(other->Identity().deviceName, name);
    };
    if (NavigatorWindow::Exists()) {
        QVDeviceListBox *list = NavigatorWindow::Instance()->DeviceList();
        for (int row = 0; row < list->ListCount(); ++row) {
            const QVDeviceListRowDataPtr data = list->rowData(row);
            if (data && !data->isShow && namesake(data->brevant.get()))
                return true;
        }
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<EditorWindow *>(widget); window && !window->mClosed && namesake(window->brevant()))
            return true;
    }
    return false;
}

void EditorWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Event_Resized();
    // The line in the menu bar fits the room the window leaves it.
    UpdateDeviceNotice();
}

void EditorWindow::Event_Resized()
{
    // Only sizes the user can see count; the first layout passes through here as well.
    if (!isVisible() || !PreferencesModule::Preferences)
        return;
    PreferencesModule::Preferences->SetIntegerValue(kPreferredWidth, mContent->width());
    PreferencesModule::Preferences->SetIntegerValue(kPreferredHeight, mContent->height());
}

void EditorWindow::CommandFieldSetFocus()
{
    mCommandField->setFocus();
}

bool EditorWindow::EditsRunningShow() const
{
    return mBrevant && mBrevant->IsActiveWindow(this);
}

bool EditorWindow::CommandFieldHasFocus() const
{
    const QWidget *focus = focusWidget();
    return focus && (focus == mCommandField || mCommandField->isAncestorOf(focus));
}

void EditorWindow::CommandField_LostFocus()
{
    mCommandLostFocusTicks = platform::Clock::Current().Ticks();
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the list reports the focus: how it came decides whether the command line takes it back.
    if (watched == mSourceList && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        mSourceListTabbedTo = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    }
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::DontStealFocusFromCommandLine()
{
    if (platform::Clock::Current().Ticks() - mCommandLostFocusTicks <= kFocusReturnTicks)
        mCommandField->setFocus();
}

void EditorWindow::CommandField_CommandSubmitted(const QString &command)
{
    Q_UNUSED(command);
    if (mBrevant)
        mBrevant->RefreshContextAfterDelay(100);
}

bool EditorWindow::EditCommandLine_Action()
{
    mCommandField->setFocus();
    return true;
}

bool EditorWindow::FileClose_Action()
{
    close();
    return true;
}

void EditorWindow::ShowFolderGone(const QString &showPath)
{
    if (platform::SameText(showPath, mShowPath))
        FolderGone();
}

void EditorWindow::FolderGone()
{
    if (mClosed || mFolderGone)
        return;
    mFolderGone = true;
    // Nothing can be stored in a folder that has gone: what was tried has been told, and what the
    // pages hold unapplied goes nowhere else.
    MustClose();
    if (mRequests)
        mRequests->ShowFolderGone();
    const QString show = StringExtensions::PathLeaf(mShowPath);
    platform::MessageDialog dialog;
    if (mBrevant && !mBrevant->IsOffline()) {
        dialog.message = QStringLiteral("This window must close because the show \"%1\" is no longer on \"%2\".")
                             .arg(show, mBrevant->Name());
        dialog.explanation = QStringLiteral("Its folder has been deleted or renamed on the device. What this window "
                                            "holds unapplied cannot be stored.");
    } else {
        dialog.message = QStringLiteral("This window must close because the show file is no longer available.");
        const QString folder = StringExtensions::PathStripTrailingSlash(StringExtensions::PlatformPath(mShowPath));
        dialog.explanation = QStringLiteral("Its folder \"%1\" has been deleted, renamed or moved. What this window "
                                            "holds unapplied cannot be stored.")
                                 .arg(folder);
    }
    // Found inside a file request: the message waits for the event loop.
    DeferredNotice::Ask(this, dialog, Navigator(), [this](platform::MessageAnswer) { close(); });
    if (mBrevant && !mBrevant->IsOffline() && NavigatorWindow::Exists())
        NavigatorWindow::Instance()->ShowFoundGone(*mBrevant, mRequests ? mRequests->ShowsListedByTheCheck()
                                                                        : std::nullopt);
}

void EditorWindow::MustClose()
{
    mMustClose = true;
    LivePoller::StopAllIn(this);
}

QWidget *EditorWindow::Navigator()
{
    return NavigatorWindow::Exists() ? NavigatorWindow::Instance() : nullptr;
}

void EditorWindow::CheckShowFolder()
{
    if (mRequests && !mClosed)
        mRequests->CheckShowFolder();
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    if (!mClosing->ReadyToClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        CloseWindow();
        platform::BlockingCalls::Closed(this);
    }
}

bool EditorWindow::isClosing() const
{
    return mClosing->isClosing();
}

ClosingSheet *EditorWindow::closingSheet() const
{
    return mClosing->sheet();
}

void EditorWindow::childEvent(QChildEvent *event)
{
    QMainWindow::childEvent(event);
    if (mClosing && (event->added() || event->removed()))
        mClosing->ChildCameOrWent();
}

void EditorWindow::CloseWindow()
{
    if (mClosed)
        return;
    mClosed = true;
    // Nothing new goes from a closed window: what it held ends now, and what it had sent runs to
    // its end outside it, told over the Navigator.
    if (mRequests)
        mRequests->WindowClosed();
    if (mBrevant)
        ClosedWindowStores::TakeOver(this, mBrevant, mShowPath);
    delete mListingNotices;
    mListingNotices = nullptr;
    if (mBrevant)
        mBrevant->NotifyHostClosed(this);
    if (App *app = App::Instance())
        app->HandleEditorWindowClosed(this);
    if (mBrevant) {
        mBrevant->SystemStatusObserverRemove(this);
        // The credential goes with the device's last window only, so that its other windows keep
        // storing with the password the user gave.
        const App *app = App::Instance();
        if (!app || app->EditorWindowsOf(mBrevant.get()) == 0)
            mBrevant->CredentialForgotten();
    }
    WarningsChangedObserverRemove(this);
    // Already closing when the close event brought us here; otherwise this raises it.
    close();
}
