/*
 * Shows station-hub traffic received by multicast as a filtered list of events. UDPPacketReceived
 * drains the socket, HandleDatagram decodes each datagram and AddLine stores it as one line of
 * fields separated by '|'. mLines holds every captured line, while mEventList holds just the rows
 * that pass the filters; a filter change therefore rebuilds the list from mLines in RefreshLines.
 * mStopped halts the capture, set by the Stop button or on reaching the line limit, and the socket
 * stays open meanwhile.
 */
#include "live/MerrowMonitorWindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPointer>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/Labels.h"
#include "live/MonitorDeviceNames.h"
#include "live/MonitorWindowParts.h"
#include "live/SingleWindow.h"
#include "platform/Anchors.h"
#include "platform/CheckBox.h"
#include "platform/Clock.h"
#include "platform/Colors.h"
#include "platform/MulticastReceiver.h"
#include "platform/Pictures.h"
#include "platform/ProgressWheel.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/Ui.h"

namespace {
SingleWindow<MerrowMonitorWindow> gMerrowMonitor;

// Small arrows and an ellipsis in front of the press, release and hold labels.
QImage MerrowArrowPicture(bool down)
{
    QImage picture = platform::Pictures::Blank(16, 16);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    // y grows downward, so a tip at 12 below a base at 5 points down.
    const QPolygonF arrow = down ? QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 12)})
                                 : QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(8, 4)});
    painter.drawPolygon(arrow);
    return picture;
}

QImage MerrowEllipsisPicture()
{
    QImage picture = platform::Pictures::Blank(16, 16);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    // Dots 2.5 wide, 4 apart, leave gaps of 1.5 between them.
    for (int x : {3, 7, 11})
        painter.drawEllipse(QRectF(x, 7, 2.5, 2.5));
    return picture;
}

void RegisterMerrowPictures()
{
    using platform::Pictures::Existing;
    using platform::Pictures::Listed;
    using platform::Pictures::Register;
    // EventList_CellTextPaint looks these up by name, so the spelling must stay the same in both
    // places.
    const Listed pictures[] = {
        {"Bullet_Arrow_Down", [] { return MerrowArrowPicture(true); }},
        {"Bullet_Arrow_Up", [] { return MerrowArrowPicture(false); }},
        {"Bullet_Elipsis", MerrowEllipsisPicture},
    };
    Register(pictures, Existing::Keep);
}

// Wide enough for the longest range hint, "1…1024", whole.
constexpr int kNumberFieldWidth = 72;

platform::TextField *MerrowField(QWidget *parent, const QString &placeholder)
{
    auto *field = new platform::TextField(parent);
    field->setPlaceholderText(placeholder);
    QFont font = field->font();
    font.setPointSize(10);
    field->setFont(font);
    return field;
}
} // namespace

// Read whenever a socket is opened; a change does not affect one that is already bound.
MerrowMonitorWindow::Endpoint MerrowMonitorWindow::sEndpoint;

void MerrowEventList::AddRows(const QList<QStringList> &rows)
{
    // Spans the loop by its scope, so it has to be declared before the first row is added.
    RowBatch batch(*this);
    for (const QStringList &row : rows)
        AddRow(row);
}

MerrowMonitorWindow *MerrowMonitorWindow::Instance()
{
    // Passed as a factory, so that the holder decides when a window is made.
    return gMerrowMonitor.Instance([] { return new MerrowMonitorWindow; });
}

bool MerrowMonitorWindow::Exists()
{
    return gMerrowMonitor.Exists();
}

MerrowMonitorWindow::MerrowMonitorWindow() : QWidget(nullptr, Qt::Window)
{
    using MonitorParts::Place;
    using platform::Anchors;
    using platform::CheckBox;
    using platform::PushButton;
    constexpr int LT = Anchors::Left | Anchors::Top;
    constexpr int RT = Anchors::Right | Anchors::Top;
    // Registered before the list can paint its first row.
    RegisterMerrowPictures();
    MonitorParts::SetUpWindow(this, QStringLiteral("Merrow Network Monitor"), {540, 400}, {540, 200});

    mLabel2 = MakeLabel(this, QStringLiteral("Filters:"), {.frame = QRect(147, 12, 64, 20), .locks = LT, .bold = true});
    mClearButton = Place(new PushButton(QStringLiteral("Clear"), this), 435, 68, 92, 20, RT);
    mEventList = Place(new MerrowEventList(this), 12, 127, 516, 244,
                       Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    mLabel1 = MakeLabel(this, QStringLiteral("Show:"), {.frame = QRect(12, 12, 64, 20), .locks = LT, .bold = true});
    mFilterPress = Place(new CheckBox(QStringLiteral("Press Events"), this), 24, 35, 120, 20, LT);
    mFilterHold = Place(new CheckBox(QStringLiteral("Hold Events"), this), 24, 55, 120, 20, LT);
    mFilterRelease = Place(new CheckBox(QStringLiteral("Release Events"), this), 24, 78, 120, 20, LT);
    mFilterIndicator = Place(new CheckBox(QStringLiteral("Indicator Events"), this), 24, 95, 120, 20, LT);
    mFilterHubID = Place(new CheckBox(QStringLiteral("Hub ID:"), this), 159, 55, 80, 20, LT);
    mFilterStation = Place(new CheckBox(QStringLiteral("Station:"), this), 159, 75, 80, 20, LT);
    mHubIDField = Place(MerrowField(this, QStringLiteral("1…255")), 242, 56, kNumberFieldWidth, 18, LT);
    mStationField = Place(MerrowField(this, QStringLiteral("1…64")), 242, 76, kNumberFieldWidth, 18, LT);
    // The caption names what a click does, Stop while capturing and Start while halted.
    // StartButton_Action and HandleReachedLimit change it together with mStopped, and the two must
    // not drift apart.
    mStartButton = Place(new PushButton(QStringLiteral("Stop"), this), 435, 12, 92, 20, RT);
    mMarkButton = Place(new PushButton(QStringLiteral("Add Mark"), this), 435, 40, 92, 20, RT);
    mFilterSource = Place(new CheckBox(QStringLiteral("Source:"), this), 159, 35, 80, 20, LT);
    mSourceField = Place(MerrowField(this, QStringLiteral("IP Address")), 242, 37, 100, 18, LT);
    mFilterButton = Place(new CheckBox(QStringLiteral("Button:"), this), 159, 95, 80, 20, LT);
    mButtonField = Place(MerrowField(this, QStringLiteral("1…1024")), 242, 96, kNumberFieldWidth, 18, LT);
    mShowAllButton = Place(new PushButton(QStringLiteral("Show All"), this), 435, 96, 92, 20, RT);
    mEventLabel = MakeLabel(this, QStringLiteral("Showing x of y Events"),
                            {.frame = QRect(12, 374, 220, 20), .locks = Anchors::Left | Anchors::Bottom});
    mLimitLabel = MakeLabel(
        this, QStringLiteral("Reached Limit of xxxx Events"),
        {.frame = QRect(203, 12, 225, 20), .locks = Anchors::Left | Anchors::Top | Anchors::Right, .bold = true});
    mProgressIndicator = Place(new platform::ProgressWheel(this), 412, 14, 16, 16, RT);

    // Ticked before the boxes are connected to FilterBox_Action, so these presets start no
    // refresh.
    for (CheckBox *kind : {mFilterPress, mFilterHold, mFilterRelease, mFilterIndicator})
        kind->SetValue(true);
    mShowAllButton->setEnabled(false);
    QPalette red = mLimitLabel->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    mLimitLabel->setPalette(red);
    mLimitLabel->setAlignment(Qt::AlignCenter);
    mLimitLabel->hide();

    mEventList->SetColumnCount(6);
    MonitorParts::SetUpList(mEventList);
    const char *headings[] = {"Time", "Event", "Station", "Button", "Hub ID", "Source"};
    for (int column = 0; column < 6; ++column)
        mEventList->SetHeading(column, QString::fromLatin1(headings[column]));
    mEventList->SetColumnWidths(QStringLiteral("74,20%,50,50,50"));
    // Both paint handlers return true for a cell they have drawn themselves and false to leave it
    // to the list.
    mEventList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return EventList_CellTextPaint(g, row, column, x, y);
    };
    mEventList->CellBackgroundPaint = [this](platform::Graphics &g, int row, int column) {
        return EventList_CellBackgroundPaint(g, row, column);
    };

    setTabOrder(mEventList, mFilterPress);
    QWidget *order[] = {mFilterPress,   mFilterHold,   mFilterRelease, mFilterIndicator, mFilterSource, mFilterHubID,
                        mFilterStation, mFilterButton, mSourceField,   mHubIDField,      mStationField, mButtonField,
                        mStartButton,   mMarkButton,   mClearButton,   mShowAllButton};
    // Each call links just one pair, so the pairs run through the array in order to form a single
    // chain, which continues the one from the list to the first box.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(mClearButton, &PushButton::Action, this, &MerrowMonitorWindow::ClearButton_Action);
    connect(mEventList, &platform::ListBox::DoubleClick, this, &MerrowMonitorWindow::EventList_DoubleClick);
    for (CheckBox *box : {mFilterPress, mFilterHold, mFilterRelease, mFilterIndicator, mFilterHubID, mFilterStation,
                          mFilterSource, mFilterButton})
        connect(box, &CheckBox::Action, this, &MerrowMonitorWindow::FilterBox_Action);
    connect(mHubIDField, &platform::TextField::TextChange, this, &MerrowMonitorWindow::HubIDField_TextChange);
    connect(mStationField, &platform::TextField::TextChange, this, &MerrowMonitorWindow::StationField_TextChange);
    connect(mSourceField, &platform::TextField::TextChange, this, &MerrowMonitorWindow::SourceField_TextChange);
    connect(mButtonField, &platform::TextField::TextChange, this, &MerrowMonitorWindow::ButtonField_TextChange);
    connect(mStartButton, &PushButton::Action, this, &MerrowMonitorWindow::StartButton_Action);
    connect(mMarkButton, &PushButton::Action, this, &MerrowMonitorWindow::MarkButton_Action);
    connect(mShowAllButton, &PushButton::Action, this, &MerrowMonitorWindow::ShowAllButton_Action);

    MonitorParts::AddCloseShortcut(this);

    // Comes last, since an arriving datagram uses the list, labels and buttons made above.
    Event_Open();
}

MerrowMonitorWindow::~MerrowMonitorWindow() = default;

void MerrowMonitorWindow::Event_Open()
{
    OpenMerrowSocket();
    mEventsCaptured = 0;
    mEventsShown = 0;
    mLines.clear();
    UpdateEventCaption();
}

void MerrowMonitorWindow::closeEvent(QCloseEvent *event)
{
    Event_Close();
    QWidget::closeEvent(event);
}

void MerrowMonitorWindow::Event_Close()
{
    // Deleting the socket ends the reception. The null tells UDPPacketReceived that there is none,
    // and makes a second close harmless because deleting null does nothing.
    delete mSocket;
    mSocket = nullptr;
}

void MerrowMonitorWindow::OpenMerrowSocket()
{
    // The old socket goes first, so that it has released the port before the new one binds.
    delete mSocket;
    mSocket = new platform::MulticastReceiver(sEndpoint.interfaceAddress, this);
    // Connected before binding, so that no notice of a first datagram is missed.
    connect(mSocket, &platform::MulticastReceiver::DatagramsPending, this, &MerrowMonitorWindow::UDPPacketReceived);
    // A monitor that cannot listen still opens; it shows no traffic and says why in the log.
    if (!mSocket->Bind(sEndpoint.port) || !mSocket->JoinGroup(sEndpoint.group))
        qWarning("station-hub monitor does not listen: %s", qPrintable(mSocket->ErrorText()));
}

void MerrowMonitorWindow::UDPPacketReceived()
{
    if (!mSocket)
        return;
    // The stop flag is tested for each datagram, so when the limit is reached partway through a
    // batch the rest of it is read and dropped.
    for (const platform::ReceivedDatagram &datagram : mSocket->ReadPending())
        HandleDatagram(datagram);
}

void MerrowMonitorWindow::HandleDatagram(const platform::ReceivedDatagram &datagram)
{
    // Read even while stopped, so nothing old is listed when capture resumes.
    if (mStopped)
        return;
    const QString address = datagram.sender.toString();
    // The address must remain recoverable from this text, because a double click takes it back out
    // for the source filter.
    const QString source = MerrowTraffic::SourceName(address, MonitorDeviceNames::NameAt(address));
    // A datagram that does not decode adds no line and is not counted.
    if (const std::optional<MerrowTraffic::MerrowEvent> event = MerrowTraffic::Decode(datagram.data))
        AddLine(event->event, event->station, event->button, event->hub, source);
}

void MerrowMonitorWindow::AddLine(const QString &event, int64_t station, int64_t button, int64_t hub,
                                  const QString &source)
{
    const QString line = MerrowTraffic::MakeLine(platform::Clock::Current().LocalNow().time(), event, int(station),
                                                 int(button), int(hub), source);
    // Tested before appending, so mLines never exceeds the limit. The line that fills the last
    // place is still kept; the next one is dropped and halts the capture.
    if (mLines.size() >= MerrowTraffic::kLineLimit) {
        HandleReachedLimit();
    } else {
        mLines.append(line);
        ++mEventsCaptured;
        // The captured count includes hidden lines, the shown count only those given a row, and
        // the caption sets one against the other.
        if (IsLineVisible(line)) {
            mEventList->AddRow(line.split(QLatin1Char('|')));
            // The list follows the newest row with each visible arrival.
            mEventList->SetScrollPosition(mEventList->ListCount() - 1);
            ++mEventsShown;
        } else {
            // One hidden line is enough to give Show All something to do.
            mShowAllButton->setEnabled(true);
        }
    }
    UpdateEventCaption();
}

void MerrowMonitorWindow::HandleReachedLimit()
{
    mLimitLabel->setText(QStringLiteral("Reached Limit of ") + QString::number(MerrowTraffic::kLineLimit)
                         + QStringLiteral(" Events"));
    mLimitLabel->show();
    // The same halted state as after Stop. Clearing the list makes room and hides the red notice,
    // but capture resumes only when Start is pressed.
    mStopped = true;
    mProgressIndicator->hide();
    mStartButton->setText(QStringLiteral("Start"));
}

MerrowTraffic::Filters MerrowMonitorWindow::CurrentFilters() const
{
    // A snapshot of boxes and texts as they stand, unparsed; MerrowTraffic decides what they
    // match.
    MerrowTraffic::Filters filters;
    filters.press = mFilterPress->Value();
    filters.hold = mFilterHold->Value();
    filters.release = mFilterRelease->Value();
    filters.indicator = mFilterIndicator->Value();
    filters.source = mFilterSource->Value();
    filters.hubID = mFilterHubID->Value();
    filters.station = mFilterStation->Value();
    filters.button = mFilterButton->Value();
    filters.sourceText = mSourceField->Text();
    filters.hubIDText = mHubIDField->Text();
    filters.stationText = mStationField->Text();
    filters.buttonText = mButtonField->Text();
    return filters;
}

bool MerrowMonitorWindow::IsLineVisible(const QString &line) const
{
    // Reads the controls afresh for a single arriving line, whereas RefreshLines takes one
    // snapshot for its whole pass.
    return MerrowTraffic::IsLineVisible(line, CurrentFilters());
}

void MerrowMonitorWindow::RefreshLines()
{
    // Set while EventList_DoubleClick changes many controls in a row, each of which could
    // otherwise rebuild the whole list.
    if (mBlockRefreshing)
        return;
    ++mRefreshCount;
    mEventList->DeleteAllRows();
    mEventsShown = 0;
    const MerrowTraffic::Filters filters = CurrentFilters();
    QList<QStringList> rows;
    bool hidden = false;
    rows.reserve(mLines.size());
    for (const QString &line : std::as_const(mLines)) {
        QStringList fields = line.split(QLatin1Char('|'));
        // The fields are tested before they are moved into the batch, and not used after that.
        if (MerrowTraffic::AreFieldsVisible(fields, filters)) {
            rows.append(std::move(fields));
            ++mEventsShown;
        } else {
            hidden = true;
        }
    }
    mEventList->AddRows(rows);
    // Found anew from all lines, so the button goes dark again once nothing is hidden.
    mShowAllButton->setEnabled(hidden);
    UpdateEventCaption();
}

void MerrowMonitorWindow::UpdateEventCaption()
{
    mEventLabel->setText(MerrowTraffic::EventCaption(mEventsCaptured, mEventsShown));
}

// Lets the text drive its criterion: typing 7 in the hub field ticks Hub ID, and emptying the
// field clears the tick.
void MerrowMonitorWindow::FieldChanged(platform::TextField *field, platform::CheckBox *box)
{
    // Setting the box refreshes on its own only when its value changes; the field refreshes too.
    box->SetValue(!field->Text().isEmpty());
    RefreshLines();
}

void MerrowMonitorWindow::HubIDField_TextChange()
{
    FieldChanged(mHubIDField, mFilterHubID);
}

void MerrowMonitorWindow::StationField_TextChange()
{
    FieldChanged(mStationField, mFilterStation);
}

void MerrowMonitorWindow::SourceField_TextChange()
{
    FieldChanged(mSourceField, mFilterSource);
}

void MerrowMonitorWindow::ButtonField_TextChange()
{
    FieldChanged(mButtonField, mFilterButton);
}

void MerrowMonitorWindow::StartButton_Action()
{
    if (!mStopped) {
        mStopped = true;
        mStartButton->setText(QStringLiteral("Start"));
        mProgressIndicator->hide();
    } else if (mLines.size() < MerrowTraffic::kLineLimit) {
        mStopped = false;
        mStartButton->setText(QStringLiteral("Stop"));
        mProgressIndicator->show();
    } else {
        // With the store full, capture cannot resume until Clear has emptied it.
        platform::Ui::Current().Beep();
    }
}

void MerrowMonitorWindow::MarkButton_Action()
{
    // A mark is a line without an event, which the background painter shows as a rule across the
    // row. It goes straight to AddLine, so it can be added while capture is stopped, and it counts
    // as an event and towards the limit.
    AddLine(QString(), 0, 0, 0, QString());
}

void MerrowMonitorWindow::ClearButton_Action()
{
    mLines.clear();
    mEventsCaptured = 0;
    mEventsShown = 0;
    mLimitLabel->hide();
    // With mLines empty this clears the rows, resets the caption and disables Show All. It does
    // not touch mStopped.
    RefreshLines();
}

void MerrowMonitorWindow::ShowAllButton_Action()
{
    for (platform::CheckBox *kind : {mFilterPress, mFilterHold, mFilterRelease, mFilterIndicator})
        kind->SetValue(true);
    // Only the ticks are removed; the typed texts stay in their fields for later use.
    for (platform::CheckBox *criterion : {mFilterSource, mFilterHubID, mFilterStation, mFilterButton})
        criterion->SetValue(false);
    RefreshLines();
}

void MerrowMonitorWindow::EventList_DoubleClick()
{
    const int row = mEventList->ListIndex();
    // A negative index means that no row is selected.
    if (row < 0)
        return;
    const QString event = mEventList->Cell(row, 1);
    // A mark has no event to filter by.
    if (event.isEmpty())
        return;
    // All cells are copied before any filter changes, because the refresh deletes the row they
    // come from.
    const QString station = mEventList->Cell(row, 2);
    const QString button = mEventList->Cell(row, 3);
    const QString hub = mEventList->Cell(row, 4);
    const QString source = mEventList->Cell(row, 5);
    mBlockRefreshing = true;
    const QString kind = MerrowTraffic::KindOf(event);
    const bool press = platform::SameText(kind, QStringLiteral("P"));
    const bool hold = platform::SameText(kind, QStringLiteral("H"));
    const bool release = platform::SameText(kind, QStringLiteral("R"));
    mFilterPress->SetValue(press);
    mFilterHold->SetValue(hold);
    mFilterRelease->SetValue(release);
    // Indicator events have no letter of their own: any kind other than P, H or R counts as one.
    mFilterIndicator->SetValue(!press && !hold && !release);
    // A text that changes also ticks or clears its box through FieldChanged, whose refresh is held
    // back for now.
    mSourceField->SetText(MerrowTraffic::GetIPAdddressFromSource(source));
    mHubIDField->SetText(hub);
    mStationField->SetText(station);
    mButtonField->SetText(button);
    // Lowered before the call below, which would otherwise return without doing anything.
    mBlockRefreshing = false;
    RefreshLines();
}

bool MerrowMonitorWindow::EventList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    const QString text = mEventList->Cell(row, column);
    if (column >= 2 && column <= 4) {
        // Station, button and hub ID stand centred in their columns.
        g.DrawText(text, (g.Width() - g.TextWidth(text)) / 2, y);
        return true;
    }
    // Time and source are left to the list's own drawing.
    if (column != 1)
        return false;
    // An event cell holds a kind and a caption around '~'. "P~" before the caption draws the down
    // arrow and then the caption alone. A cell without the separator, such as a mark's empty one,
    // is left to the list.
    const QStringList parts = text.split(QLatin1Char('~'));
    if (parts.size() < 2)
        return false;
    QImage icon;
    if (parts[0] == QLatin1String("P")) {
        icon = platform::Pictures::Named(QStringLiteral("Bullet_Arrow_Down"));
    } else if (parts[0] == QLatin1String("H")) {
        icon = platform::Pictures::Named(QStringLiteral("Bullet_Elipsis"));
    } else if (parts[0] == QLatin1String("R")) {
        icon = platform::Pictures::Named(QStringLiteral("Bullet_Arrow_Up"));
    } else {
        // For an indicator, the part before '~' is a number that selects the lamp's colour, so its
        // icon is drawn afresh and not looked up.
        icon = platform::Pictures::Blank(16, 16);
        // This drawing on the icon ends with the branch, before the icon itself is painted into
        // the cell.
        platform::Graphics dot(&icon);
        const uint32_t colour = MerrowTraffic::GetColorFromValue(platform::LeadingInteger(parts[0]));
        MonitorParts::DrawLamp(dot, platform::ColorFromValue(colour));
    }
    if (!icon.isNull()) {
        // The 16-pixel icon and a gap of 6 move the caption by 22; without a picture the caption
        // starts at x.
        g.DrawPicture(icon, x, 1);
        x += 22;
    }
    g.DrawText(parts[1], x, y);
    return true;
}

bool MerrowMonitorWindow::EventList_CellBackgroundPaint(platform::Graphics &g, int row, int column)
{
    // Only mark rows pass, and their time column keeps its normal look. The row range is tested
    // first, so Cell is not asked about a row beyond the list.
    if (row < 0 || row >= mEventList->ListCount() || column == 0 || !mEventList->Cell(row, 1).isEmpty())
        return false;
    // The row's own background first: reporting the cell drawn leaves all of it to this handler.
    const bool selected = mEventList->Selected(row);
    g.SetDrawingColor(mEventList->palette().color(selected ? QPalette::Highlight : QPalette::Base));
    g.FillRect(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(selected ? QColor(Qt::white) : QColor(Qt::black));
    // Each cell draws its own piece at half height, and together the pieces form one rule from
    // column 1 to the last.
    g.DrawLine(0, g.Height() / 2, g.Width(), g.Height() / 2);
    return true;
}
