/*
 * Lists the device's live views beside a scrolling area and shows one of them there at a time. A
 * choice made by click, heading or remembered name goes through ShowPanelByName, which makes a
 * fresh view, and then through ShowPanel, which gives it the device and a size. Becoming active
 * builds the list, registers for status records and restores the last view; becoming inactive
 * undoes the registration and tells the shown view. Status records only change the warning badges.
 * The names in the table, in the list rows and in the badge calls have to agree, since they are
 * matched as text.
 */
#include "live/StatusEditorPanel.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QTimer>

#include "controls/SuperListBox.h"
#include "core/Logging.h"
#include "device/DeviceLiveData.h"
#include "device/DeviceStatus.h"
#include "device/SystemStatus.h"
#include "live/CPUInfoViewPanel.h"
#include "live/ClockViewPanel.h"
#include "live/LeastSize.h"
#include "live/LogViewPanel.h"
#include "live/StatusPictures.h"
#include "live/StatusViewPanel.h"
#include "live/TimecodeViewPanel.h"
#include "live/VariableViewPanel.h"
#include "panels/EditorPanelView.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/Pictures.h"

Q_LOGGING_CATEGORY(lcStatusPage, "brevant.live.status")

namespace {

using platform::Anchors;

// Ties a list name to the function that makes its view and to the window its row button opens.
struct StatusPageView {
    const char *name;
    QVEditorPanel *(*make)();
    MonitorWindow window;
};

// One plain function per view class, so the table can hold constructors as ordinary pointers. The
// view is made without a parent; ShowPanel gives it one.
template <typename View> QVEditorPanel *MakeStatusPageView()
{
    return new View;
}

const StatusPageView kStatusPageViews[] = {
    {"Front Panel", &MakeStatusPageView<StatusViewPanel>, MonitorWindow::FrontPanel},
    {"System Clock", &MakeStatusPageView<ClockViewPanel>, MonitorWindow::SystemClock},
    {"Timecode", &MakeStatusPageView<TimecodeViewPanel>, MonitorWindow::Timecode},
    {"Variables", &MakeStatusPageView<VariableViewPanel>, MonitorWindow::Variables},
    {"CPU Info", &MakeStatusPageView<CPUInfoViewPanel>, MonitorWindow::CPUInfo},
    {"System Log", &MakeStatusPageView<LogViewPanel>, MonitorWindow::SystemLog},
};

// The match is exact, so names read from list cells must be trimmed of their indent first. The
// result points into the constant table and stays valid; null means that no view has the name.
const StatusPageView *StatusPageViewNamed(const QString &name)
{
    for (const StatusPageView &view : kStatusPageViews)
        if (name == QLatin1String(view.name))
            return &view;
    return nullptr;
}

SuperListBox::Picture StatusPagePicture(const char *name)
{
    return std::make_shared<QImage>(platform::Pictures::Named(QString::fromLatin1(name)));
}

} // namespace

StatusEditorPanel::StatusEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    // The pictures must be registered before the first lookup by name, which follows a few lines
    // below.
    StatusPictures::Register();
    resize(620, 430);
    setFocusPolicy(Qt::NoFocus);

    IconCanvas = new platform::Canvas(this);
    IconCanvas->setObjectName(QStringLiteral("IconCanvas"));
    IconCanvas->SetBackdrop(platform::Pictures::Named(QStringLiteral("Nav_Live_Status")));
    IconCanvas->setGeometry(12, 10, 16, 16);
    Anchors::Lock(IconCanvas, Anchors::Left | Anchors::Top);

    TitleLabel = new QLabel(QStringLiteral("System Status"), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    title.setBold(true);
    TitleLabel->setFont(title);
    TitleLabel->setGeometry(36, 8, 564, 20);
    Anchors::Lock(TitleLabel, Anchors::Left | Anchors::Top | Anchors::Right);

    SourceListBox = new SuperListBox(this);
    SourceListBox->setObjectName(QStringLiteral("SourceListBox"));
    SourceListBox->SetColumnCount(1);
    SourceListBox->SetHasHeading(false);
    SourceListBox->SetDefaultRowHeight(20);
    SourceListBox->setGeometry(12, 38, 160, 380);
    Anchors::Lock(SourceListBox, Anchors::Left | Anchors::Top | Anchors::Bottom);
    SourceListBox->MouseDown = [this](int x, int y) { return SourceListBox_MouseDown(x, y); };
    connect(SourceListBox, &SuperListBox::UserChanged, this, &StatusEditorPanel::SourceListBox_UserChanged);
    connect(SourceListBox, &SuperListBox::ButtonAction, this, &StatusEditorPanel::SourceListBox_ButtonAction);

    ViewArea = new QScrollArea(this);
    ViewArea->setObjectName(QStringLiteral("ViewArea"));
    ViewArea->setFrameShape(QFrame::NoFrame);
    ViewArea->setFocusPolicy(Qt::NoFocus);
    // FitViewArea sets the size of the inner widget itself; a scroll area that resized it to the
    // viewport would never have anything to scroll.
    ViewArea->setWidgetResizable(false);
    ViewArea->setGeometry(184, 38, 424, 380);
    Anchors::Lock(ViewArea, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    EditorPanel = new EditorPanelView;
    EditorPanel->setObjectName(QStringLiteral("EditorPanel"));
    EditorPanel->showBorder = true;
    EditorPanel->resize(ViewArea->size());
    // The scroll area takes ownership of EditorPanel here, as Qt does for its widget.
    ViewArea->setWidget(EditorPanel);
    // The area follows the visible part as it changes, and a view whose least size changes.
    ViewArea->viewport()->installEventFilter(this);
    // Both filters go in only after ViewArea and EditorPanel are set, because eventFilter reads
    // the two pointers.
    EditorPanel->installEventFilter(this);
    hide();
}

// A page deleted while still active has to take itself off the device's observers, which would
// otherwise keep a pointer to a deleted object. After an ordinary deactivation mObserved is
// already null and nothing is removed twice.
StatusEditorPanel::~StatusEditorPanel()
{
    if (DeviceStatus *observed = mObserved.Get())
        observed->SystemStatusObserverRemove(this);
}

QStringList StatusEditorPanel::ViewNames()
{
    QStringList names;
    for (const StatusPageView &view : kStatusPageViews)
        names << QString::fromLatin1(view.name);
    return names;
}

// Rebuilds the list from nothing, so repeated activation does not double the rows. A leading '-'
// marks a heading or separator, which SourceListBox_MouseDown relies on; views are indented by two
// spaces.
void StatusEditorPanel::BuildSourceList()
{
    SourceListBox->DeleteAllRows();
    const char *rows[] = {"-Status", "  Front Panel", "  System Clock", "  Timecode",   "  Variables",
                          "-",       "-Diagnostics",  "  CPU Info",     "  System Log"};
    for (const char *row : rows)
        SourceListBox->AddRow(QString::fromLatin1(row));
    const SuperListBox::Picture normal = StatusPagePicture("Chevron_Gray");
    const SuperListBox::Picture hover = StatusPagePicture("Chevron_Normal");
    // These are the positions of the view rows in the array above: 0 and 6 are headings and 5 is
    // the separator. A row added or moved there needs these numbers changed too.
    for (int row : {1, 2, 3, 4, 7, 8})
        SourceListBox->ButtonAdd(row, normal, hover);
}

// The list is built first because both the badges and the selection look their rows up in it.
void StatusEditorPanel::Event_PanelDidBecomeActive()
{
    BuildSourceList();
    // The check on mObserved keeps the page registered once even if it is activated again without
    // a deactivation between.
    if (DeviceStatus *device = deviceStatus(); device && !mObserved.Get()) {
        mObserved = device;
        device->SystemStatusObserverAdd(this, window());
    }
    const StatusPageMemory *memory = statusPageMemory();
    // Without a memory the name is empty, which matches no view, so the area stays blank until a
    // row is chosen.
    ShowPanelByName(memory ? memory->LastStatusPanelName() : QString());
    // Where each view row lies in the window, for those who drive the program from outside; once
    // the page has its place.
    if (lcUi().isInfoEnabled())
        QTimer::singleShot(0, this, [this] { LogRowPlaces(); });
}

void StatusEditorPanel::LogRowPlaces()
{
    // The call comes from a zero timer, so the page may have been hidden again by the time it
    // runs.
    if (!isVisible())
        return;
    for (const QString &name : ViewNames()) {
        const int row = SourceListBox->FindRowByName(name);
        // The point is the middle of the row's height, counted from the first visible row. With
        // rows 20 high and the list scrolled by 1, row 3 gives (3 - 1) * 20 + 10 = 50 in the
        // viewport, which is then mapped to the window.
        const QPoint at = SourceListBox->viewport()->mapTo(
            window(), QPoint(40, (row - SourceListBox->ScrollPosition()) * SourceListBox->DefaultRowHeight() +
                                     SourceListBox->DefaultRowHeight() / 2));
        qCInfo(lcUi).noquote() << QStringLiteral("status view row %1 at %2,%3").arg(name).arg(at.x()).arg(at.y());
    }
}

void StatusEditorPanel::Event_PanelWillBecomeInactive()
{
    if (DeviceStatus *observed = mObserved.Get())
        observed->SystemStatusObserverRemove(this);
    // Clearing the link lets the next activation register again and leaves the destructor nothing
    // to remove.
    mObserved = nullptr;
    // The view goes with the page: its polls and observers stop now, not when it is deleted.
    EditorPanel->NotifyPanelWillBecomeInactive();
}

void StatusEditorPanel::ShowPanelByName(const QString &name)
{
    const StatusPageView *view = StatusPageViewNamed(name);
    // An unknown name gives a null panel, which ShowPanel takes as a request to empty the area.
    QVEditorPanel *panel = view ? view->make() : nullptr;
    const int row = SourceListBox->FindRowByName(name);
    if (row >= 0)
        SourceListBox->setSelectedRow(row);
    if (StatusPageMemory *memory = statusPageMemory())
        memory->SetLastStatusPanelName(name);
    ShowPanel(panel, QVariant());
}

// Puts a panel into the area, or clears the area when panel is null.
void StatusEditorPanel::ShowPanel(QVEditorPanel *panel, const QVariant &data)
{
    EditorPanel->parentPanel = this;
    if (!panel) {
        EditorPanel->ShowPanel(nullptr, QVariant());
        FitViewArea(nullptr);
        return;
    }
    // The device is set before the panel is handed over, because views such as StatusViewPanel
    // look it up when they become active.
    panel->SetDevice(deviceLink());
    panel->Visible(false);
    // The parent has to be set before FitViewArea, which places only a view that is a child of
    // EditorPanel.
    panel->setParent(EditorPanel);
    panel->move(0, 0);
    Anchors::Lock(panel, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    FitViewArea(panel);
    EditorPanel->ShowPanel(panel, data);
    // Opening may have changed what the view needs.
    FitViewArea(panel);
}

// Takes the larger of viewport and need for width and height separately, then insets the view by
// one pixel on each side for the border. With a viewport of 424 x 380 and a view needing 468 x
// 159, the need with border is 470 x 161, the area becomes 470 x 380 and the view 468 x 378 at (1,
// 1).
void StatusEditorPanel::FitViewArea(QWidget *view)
{
    const QSize border = EditorPanel->showBorder ? QSize(2, 2) : QSize();
    // With no view this is Qt's invalid size of -1 x -1, which expandedTo ignores, so the area
    // just fills the viewport.
    const QSize needs = view ? LeastSize::Of(view) + border : QSize();
    const QSize size = ViewArea->viewport()->size().expandedTo(needs);
    if (EditorPanel->size() != size)
        EditorPanel->resize(size);
    if (view && view->parentWidget() == EditorPanel)
        view->setGeometry(EditorPanel->rect().adjusted(0, 0, -border.width(), -border.height())
                              .translated(border.width() / 2, border.height() / 2));
}

// Refits on two events only: the viewport changing size, and a layout request reaching
// EditorPanel. The event is passed on in either case, so the watched widgets still handle it.
bool StatusEditorPanel::eventFilter(QObject *watched, QEvent *event)
{
    const bool resized = watched == ViewArea->viewport() && event->type() == QEvent::Resize;
    const bool viewChanged = watched == EditorPanel && event->type() == QEvent::LayoutRequest;
    if (resized || viewChanged)
        FitViewArea(EditorPanel->CurrentPanel());
    return QVEditorPanel::eventFilter(watched, event);
}

void StatusEditorPanel::SourceListBox_UserChanged()
{
    ShowPanelByName(SourceListBox->GetSelectedItemName());
}

bool StatusEditorPanel::SourceListBox_MouseDown(int x, int y)
{
    // A heading or the separator takes no selection: the first view below it is chosen instead.
    const int row = SourceListBox->RowFromXY(x, y);
    // Ordinary rows and clicks outside the rows return false here.
    if (row < 0 || !SourceListBox->Cell(row, 0).startsWith(u'-'))
        return false;
    // A click on row 0 picks row 1; a click on the separator in row 5 passes the heading in row 6
    // and picks row 7.
    for (int next = row + 1; next < SourceListBox->ListCount(); ++next) {
        if (!SourceListBox->Cell(next, 0).startsWith(u'-')) {
            ShowPanelByName(SourceListBox->Cell(next, 0).trimmed());
            break;
        }
    }
    return true;
}

// Opens the row's view in its own window and leaves the selection and the view on the page as they
// are. Rows without a view, or a page without a device, do nothing.
void StatusEditorPanel::SourceListBox_ButtonAction(int row)
{
    const StatusPageView *view = StatusPageViewNamed(SourceListBox->Cell(row, 0).trimmed());
    DeviceLiveData *device = deviceLiveData();
    if (view && device)
        device->ShowMonitorWindow(view->window);
}

void StatusEditorPanel::SystemStatusChanged(SystemStatus status, bool)
{
    // The rows exist only after the first activation; before that each badge call would log a
    // missing row.
    if (SourceListBox->ListCount() == 0)
        return;
    SetWarningBadge(QStringLiteral("CPU Info"), status.ServicesMissing());
    SetWarningBadge(QStringLiteral("System Log"), status.logEntryCount() > 0);
}

void StatusEditorPanel::SetWarningBadge(const QString &rowName, bool warn)
{
    const int row = SourceListBox->FindRowByName(rowName);
    if (row < 0) {
        qCWarning(lcStatusPage) << "The status list has no row" << rowName;
        return;
    }
    // Kept static so that BadgeRemove is given the same shared picture that BadgeAdd was given;
    // StatusPagePicture makes a new one at each call.
    static const SuperListBox::Picture warning = StatusPagePicture("Bullet_Warning");
    if (warn)
        SourceListBox->BadgeAdd(row, warning, true);
    else
        SourceListBox->BadgeRemove(row, warning);
}
