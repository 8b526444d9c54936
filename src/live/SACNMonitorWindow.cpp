/*
 * Builds and runs a window that listens for sACN data on two sockets. The discovery socket joins a
 * few universe groups at a time; a packet or an expired countdown ends a probe, updates the
 * universe's lamp and starts the next probe in the ring. Choosing a universe moves the other
 * socket to its group, where UniverseDatagram sorts packets into one record per sender and
 * priority, and the chosen record feeds the visualizer and the fields. Source list rows and
 * mSources entries share their index, so both must grow and empty together. Once Event_Close has
 * set mClosing, the packet and timer handlers do nothing.
 */
#include "live/SACNMonitorWindow.h"

#include <QCloseEvent>
#include <QPointer>

#include "base/Numbers.h"
#include "controls/BorderBox.h"
#include "controls/Labels.h"
#include "controls/UniverseVisualizer.h"
#include "core/StringConversions.h"
#include "live/MonitorDeviceNames.h"
#include "live/MonitorWindowParts.h"
#include "live/SingleWindow.h"
#include "platform/Anchors.h"
#include "platform/Graphics.h"
#include "platform/ListBox.h"
#include "platform/MulticastReceiver.h"
#include "platform/PopupMenu.h"
#include "platform/ProgressWheel.h"

namespace {
SingleWindow<SACNMonitorWindow> gSACNMonitor;

} // namespace

// Read by Event_Open, which the constructor runs, so a change only counts for a window created
// after it.
SACNMonitorWindow::Endpoint SACNMonitorWindow::sEndpoint;

QHostAddress SACNMonitorWindow::UniverseGroup(int universe)
{
    // Only the last octet carries the universe, which suits numbers up to 255; discovery stays
    // within kUniverses, 32.
    return QHostAddress(QStringLiteral("239.255.0.") + QString::number(universe));
}

SACNMonitorWindow *SACNMonitorWindow::Instance()
{
    return gSACNMonitor.Instance([] { return new SACNMonitorWindow; });
}

bool SACNMonitorWindow::Exists()
{
    return gSACNMonitor.Exists();
}

SACNMonitorWindow::SACNMonitorWindow() : QWidget(nullptr, Qt::Window)
{
    using MonitorParts::Place;
    using platform::Anchors;
    constexpr int LT = Anchors::Left | Anchors::Top;
    MonitorParts::SetUpWindow(this, QStringLiteral("sACN Network Monitor"), {600, 350}, {600, 350});

    // The universe list is wide enough for its heading beside the sort arrow, with a scroll bar
    // shown; the source list gives up that width.
    constexpr int universeWidth = 130;
    constexpr int sourceLeft = 12 + universeWidth + 12;
    mUniverseList = Place(new platform::ListBox(this), 12, 36, universeWidth, 137, LT | Anchors::Bottom);
    mLabel1 = MakeLabel(this, QStringLiteral("Network:"), {.frame = QRect(12, 12, 72, 20), .locks = LT, .bold = true});
    mProgressIndicator = Place(new platform::ProgressWheel(this), 572, 12, 16, 16, Anchors::Right | Anchors::Top);
    mPlacard1 = Place(new BorderBox(this), 12, 185, 576, 153, Anchors::Left | Anchors::Right | Anchors::Bottom);
    // The box's contents are placed within it: they move with the box.
    constexpr int boxX = 12;
    constexpr int boxY = 185;
    // Frames are window coordinates less the box's origin: 20 - 12 and 187 - 185 put this label at
    // 8, 2 within the box.
    mLabel2 = MakeLabel(mPlacard1, QStringLiteral("Source Display:"),
                        {.frame = QRect(20 - boxX, 187 - boxY, 240, 20), .locks = LT, .bold = true});
    mVisualizer = Place(new UniverseVisualizer(mPlacard1), 42 - boxX, 215 - boxY, 516, 39, LT);
    mLabel3 =
        MakeLabel(mPlacard1, QStringLiteral("View As:"), {.frame = QRect(346 - boxX, 262 - boxY, 64, 20), .locks = LT});
    mLabel4 = MakeLabel(mPlacard1, QStringLiteral("Channels:"),
                        {.frame = QRect(42 - boxX, 262 - boxY, 120, 20), .locks = LT});
    mLabel5 = MakeLabel(mPlacard1, QStringLiteral("Start Codes:"),
                        {.frame = QRect(42 - boxX, 284 - boxY, 120, 20), .locks = LT});
    mPopupMenu1 = Place(new platform::PopupMenu(mPlacard1), 409 - boxX, 263 - boxY, 149, 20, LT);
    mLabel6 = MakeLabel(mPlacard1, QStringLiteral("Update Rate:"),
                        {.frame = QRect(42 - boxX, 306 - boxY, 120, 20), .locks = LT});
    mChannelsField =
        MakeLabel(mPlacard1, QStringLiteral("0"), {.frame = QRect(174 - boxX, 262 - boxY, 120, 20), .locks = LT});
    mStartCodesField =
        MakeLabel(mPlacard1, QStringLiteral("0"), {.frame = QRect(174 - boxX, 284 - boxY, 120, 20), .locks = LT});
    mUpdateRateField =
        MakeLabel(mPlacard1, QStringLiteral("0"), {.frame = QRect(174 - boxX, 306 - boxY, 120, 20), .locks = LT});
    mSourceList = Place(new platform::ListBox(this), sourceLeft, 36, 588 - sourceLeft, 137, LT | Anchors::Bottom);
    mSourceLabel = MakeLabel(this, QStringLiteral("sACN Universe n:"),
                             {.frame = QRect(sourceLeft, 12, 200, 20), .locks = LT, .bold = true});
    mVisualizer->setFocusPolicy(Qt::NoFocus);

    mUniverseList->SetColumnCount(1);
    mUniverseList->SetHeading(0, QStringLiteral("sACN Universes"));
    MonitorParts::SetUpList(mUniverseList);
    mUniverseList->CellTextPaint = [this](platform::Graphics &g, int row, int column, int x, int y, bool) {
        return UniverseList_CellTextPaint(g, row, column, x, y);
    };
    mSourceList->SetColumnCount(4);
    const char *headings[] = {"Source", "Priority", "Seq. #", "Source Name"};
    for (int column = 0; column < 4; ++column)
        mSourceList->SetHeading(column, QString::fromLatin1(headings[column]));
    mSourceList->SetColumnWidths(QStringLiteral("40%,50,50"));
    MonitorParts::SetUpList(mSourceList);
    mPopupMenu1->AddRow(QStringLiteral("Bar Graph"), 0);
    mPopupMenu1->AddRow(QStringLiteral("RGB Pixels"), 1);
    mPopupMenu1->SetListIndex(0);
    setTabOrder(mUniverseList, mPopupMenu1);
    setTabOrder(mPopupMenu1, mSourceList);

    // What the controls' open handlers do: sorted universes, no universe, bars,
    // no source.
    mUniverseList->SetSortedColumn(0);
    mUniverseList->SetColumnSortDirection(0, platform::ListBox::SortAscending);
    mSourceLabel->setText(QStringLiteral("No sACN Universe Selected"));
    mVisualizer->SetMode(UniverseVisualizer::LevelBars);
    // mDisplayedSource starts at 0, so this call gets past the early return, clears the "0" texts
    // and leaves -1.
    DisplaySource(-1);

    // Connected only now, so the initial settings above do not run the handlers.
    connect(mUniverseList, &platform::ListBox::Change, this, &SACNMonitorWindow::UniverseList_Change);
    connect(mSourceList, &platform::ListBox::Change, this, &SACNMonitorWindow::SourceList_Change);
    connect(mPopupMenu1, &platform::PopupMenu::Change, this, &SACNMonitorWindow::PopupMenu1_Change);

    MonitorParts::AddCloseShortcut(this);

    // Comes last, since packets and ticks write to the lists and fields made above.
    Event_Open();
}

SACNMonitorWindow::~SACNMonitorWindow() = default;

void SACNMonitorWindow::Event_Open()
{
    // With tickMs at 0 mDiscoveryTimer stays null, and probes run out only through direct calls of
    // DiscoveryTimerAction.
    if (sEndpoint.tickMs > 0) {
        mDiscoveryTimer = new QTimer(this);
        mDiscoveryTimer->setInterval(sEndpoint.tickMs);
        connect(mDiscoveryTimer, &QTimer::timeout, this, &SACNMonitorWindow::DiscoveryTimerAction);
        mDiscoveryTimer->start();
    }
    // Both read on their own threads: a busy window loses no packet, and each keeps its arrival time.
    mDiscoverySocket =
        new platform::MulticastReceiver(sEndpoint.interfaceAddress, this, platform::MulticastReceiver::Reading::OnOwnThread);
    if (!mDiscoverySocket->Bind(sEndpoint.port))
        qWarning("sACN monitor does not listen: %s", qPrintable(mDiscoverySocket->ErrorText()));
    connect(mDiscoverySocket, &platform::MulticastReceiver::DatagramsPending, this,
            &SACNMonitorWindow::DiscoveryPacketReceived);
    mDiscoveryTimers.fill(0);
    // Joins universes 1 to 8. From here on a probe that ends starts the next one, so discovery
    // keeps itself going.
    for (int i = 0; i < kProbesAtOnce; ++i)
        DiscoveryAddNextUniverse();
    mUniverseSocket =
        new platform::MulticastReceiver(sEndpoint.interfaceAddress, this, platform::MulticastReceiver::Reading::OnOwnThread);
    if (!mUniverseSocket->Bind(sEndpoint.port))
        qWarning("sACN monitor does not listen: %s", qPrintable(mUniverseSocket->ErrorText()));
    connect(mUniverseSocket, &platform::MulticastReceiver::DatagramsPending, this,
            &SACNMonitorWindow::UniversePacketReceived);
}

void SACNMonitorWindow::closeEvent(QCloseEvent *event)
{
    Event_Close();
    QWidget::closeEvent(event);
}

void SACNMonitorWindow::Event_Close()
{
    // The universe socket is not deleted here; with this flag set its handler returns at once. The
    // pointers deleted below become null because the functions that use them test for that.
    mClosing = true;
    delete mDiscoverySocket;
    mDiscoverySocket = nullptr;
    delete mDiscoveryTimer;
    mDiscoveryTimer = nullptr;
}

int64_t SACNMonitorWindow::DiscoveryCountdown(int universe) const
{
    // Slot 0 of the array is unused, so that a universe is its own index. A number outside 1 to 32
    // gives 0, the same as a universe not being probed.
    return universe >= 1 && universe <= kUniverses ? mDiscoveryTimers[size_t(universe)] : 0;
}

void SACNMonitorWindow::DiscoveryAddNextUniverse()
{
    // The counter runs in a ring: the initial 0 gives 1, and after 32 it returns to 1, so silent
    // universes are tried again and listed ones are checked again.
    if (++mDiscoveryUniverse > kUniverses)
        mDiscoveryUniverse = 1;
    if (mDiscoverySocket)
        mDiscoverySocket->JoinGroup(UniverseGroup(int(mDiscoveryUniverse)));
    mDiscoveryTimers[size_t(mDiscoveryUniverse)] = kProbeTicks;
}

void SACNMonitorWindow::DiscoveryTimerAction()
{
    if (mClosing)
        return;
    for (int universe = 1; universe <= kUniverses; ++universe) {
        int64_t &countdown = mDiscoveryTimers[size_t(universe)];
        // A countdown of 3 goes to 2, 1 and then 0, which ends the probe; 0 beforehand means no
        // probe. Ending universe 1 can start 9 within this loop, which then reaches 9 and takes it
        // from 3 to 2 in the same pass.
        if (countdown > 0 && --countdown == 0)
            DiscoveryTimeoutUniverse(universe);
    }
}

void SACNMonitorWindow::DiscoveryTimeoutUniverse(int universe)
{
    if (mDiscoverySocket)
        mDiscoverySocket->LeaveGroup(UniverseGroup(universe));
    mDiscoveryTimers[size_t(universe)] = 0;
    DiscoveryAddNextUniverse();
    const int row = UniverseRow(universe);
    // A universe listed earlier keeps its row, but tag 0 turns its lamp red; one that was never
    // heard has no row to mark.
    if (row >= 0) {
        mUniverseList->SetRowTag(row, 0);
        mUniverseList->InvalidateCell(row, 0);
    }
}

void SACNMonitorWindow::DiscoveryPacketReceived()
{
    if (mClosing || !mDiscoverySocket)
        return;
    for (const platform::ReceivedDatagram &datagram : mDiscoverySocket->ReadPending())
        DiscoveryDatagram(datagram.data);
}

void SACNMonitorWindow::DiscoveryDatagram(const QByteArray &bytes)
{
    const std::optional<SACNProtocol::SACNPacket> packet = SACNProtocol::DecodeDataPacket(bytes);
    // Universes outside 1 to 32 have no countdown and no row.
    if (!packet || packet->universe < 1 || packet->universe > kUniverses)
        return;
    DiscoveryFoundUniverse(packet->universe);
}

void SACNMonitorWindow::DiscoveryFoundUniverse(int universe)
{
    // The first packet ends the probe and frees its place. Packets queued behind it find the
    // countdown at 0 and only refresh the row, so they start no further probes.
    if (mDiscoveryTimers[size_t(universe)] > 0) {
        if (mDiscoverySocket)
            mDiscoverySocket->LeaveGroup(UniverseGroup(universe));
        mDiscoveryTimers[size_t(universe)] = 0;
        DiscoveryAddNextUniverse();
    }
    DiscoveryAddToList(universe);
}

int SACNMonitorWindow::UniverseRow(int universe) const
{
    for (int row = 0; row < mUniverseList->ListCount(); ++row) {
        // Sorting moves rows, so the universe is read from the cell's text and not derived from
        // the row number.
        if (platform::LeadingNumber(mUniverseList->Cell(row, 0)) == universe)
            return row;
    }
    return -1;
}

void SACNMonitorWindow::DiscoveryAddToList(int universe)
{
    const int row = UniverseRow(universe);
    if (row >= 0) {
        mUniverseList->SetRowTag(row, 1);
        mUniverseList->InvalidateCell(row, 0);
        return;
    }
    mUniverseList->AddRow(QString::number(universe));
    // The new row is sure to be the last one only until Sort runs, so its tag is set first.
    mUniverseList->SetRowTag(mUniverseList->LastIndex(), 1);
    mUniverseList->Sort();
}

void SACNMonitorWindow::UniversePacketReceived()
{
    if (mClosing || !mUniverseSocket)
        return;
    for (const platform::ReceivedDatagram &datagram : mUniverseSocket->ReadPending())
        UniverseDatagram(datagram);
}

void SACNMonitorWindow::UniverseDatagram(const platform::ReceivedDatagram &datagram)
{
    const std::optional<SACNProtocol::SACNPacket> packet = SACNProtocol::DecodeDataPacket(datagram.data);
    // A packet of another universe is not this universe's traffic, however it reached the socket.
    if (!packet || mDisplayedUniverse <= 0 || packet->universe != mDisplayedUniverse)
        return;
    const QString address = datagram.sender.toString();
    const uint32_t ip = StringConversions::StringToIP(address);
    size_t row = 0;
    // A source is a sender address together with a priority: one device sending at 100 and at 120
    // fills two rows. Without a match, row ends at mSources.size(), the index the new record will
    // get.
    while (row < mSources.size() && !(mSources[row].sourceIP == ip && mSources[row].packet.priority == packet->priority))
        ++row;
    bool selectNew = false;
    if (row == mSources.size()) {
        const std::optional<QString> device = MonitorDeviceNames::NameAt(address);
        const QString display = device ? address + QStringLiteral(" (") + *device + QLatin1Char(')') : address;
        // Row and record are added as a pair. The sequence and name cells stay empty here, since
        // the code below fills them for new and known sources alike.
        mSourceList->AddRow(QStringList{display, QString::number(packet->priority), QString(), QString()});
        SACNSource record;
        record.sourceIP = ip;
        mSources.push_back(record);
        selectNew = mSources.size() == 1;
    }
    // Taken only after push_back, which may move the records and would leave an earlier reference
    // dangling.
    SACNSource &record = mSources[row];
    record.Receive(*packet, double(datagram.arrivalMicros));
    mSourceList->SetCell(int(row), 2, QString::number(packet->sequence));
    mSourceList->SetCell(int(row), 3, packet->sourceName());
    // Sources that are not displayed update only their record and their row.
    if (int64_t(row) == mDisplayedSource)
        ShowSourceData(record, double(datagram.arrivalMicros));
    // The first source is selected without a click. This waits until its record is filled, because
    // SourceList_Change leads to DisplaySource, which reads that record.
    if (selectNew)
        mSourceList->SetListIndex(int(row));
}

void SACNMonitorWindow::ShowSourceData(SACNSource &record, double arrivalMicros)
{
    const SACNProtocol::SACNPacket &packet = record.packet;
    // Only START code 0 supplies levels. A packet with another code leaves the last levels on
    // show, but still updates the fields below.
    if (packet.startCode == 0)
        mVisualizer->SetData(packet.Levels());
    // The text is rebuilt only when a code is not yet flagged, not for every packet.
    if (!record.startCode[packet.startCode]) {
        record.startCode[packet.startCode] = true;
        mStartCodesField->setText(SACNMonitorWindowTypes::StartCodesString(record.startCode));
    }
    mChannelsField->setText(QString::number(packet.SlotCount()));
    // Without a value there is no new rate to show, and the field keeps its text.
    if (const std::optional<QString> rate = SACNMonitorWindowTypes::RunRateEstimator(record, arrivalMicros))
        mUpdateRateField->setText(*rate);
}

void SACNMonitorWindow::UniverseList_Change()
{
    const int row = mUniverseList->ListIndex();
    // No selection becomes universe 0, which DisplayUniverse treats as none.
    DisplayUniverse(row >= 0 ? int64_t(platform::LeadingNumber(mUniverseList->Cell(row, 0))) : 0);
}

void SACNMonitorWindow::DisplayUniverse(int64_t universe)
{
    if (universe == mDisplayedUniverse)
        return;
    if (mDisplayedUniverse > 0) {
        if (mUniverseSocket)
            mUniverseSocket->LeaveGroup(UniverseGroup(int(mDisplayedUniverse)));
        mSources.clear();
        mSourceList->DeleteAllRows();
        // Without this reset, row 0 of the next universe could equal mDisplayedSource, and
        // DisplaySource would return before setting up the new source.
        DisplaySource(-1);
    }
    // Leftovers of the group just left.
    if (mUniverseSocket)
        mUniverseSocket->Drain();
    if (universe <= 0) {
        mSourceLabel->setText(QStringLiteral("No sACN Universe Selected"));
    } else {
        if (mUniverseSocket)
            mUniverseSocket->JoinGroup(UniverseGroup(int(universe)));
        mSourceLabel->setText(QStringLiteral("sACN Universe ") + QString::number(universe) + QLatin1Char(':'));
    }
    // UniverseDatagram compares packets with this value; at 0 it accepts none.
    mDisplayedUniverse = universe;
}

void SACNMonitorWindow::SourceList_Change()
{
    DisplaySource(mSourceList->ListIndex());
}

void SACNMonitorWindow::DisplaySource(int64_t row)
{
    if (row == mDisplayedSource)
        return;
    mDisplayedSource = row;
    if (row < 0 || row >= int64_t(mSources.size())) {
        // Any row outside mSources ends up as -1, which no packet's row can equal, so nothing is
        // drawn until a source is chosen.
        mDisplayedSource = -1;
        mVisualizer->SetData(QByteArray());
        mChannelsField->clear();
        mStartCodesField->clear();
        mUpdateRateField->clear();
        return;
    }
    SACNSource &record = mSources[size_t(row)];
    record.RestartTracking();
    // Shows the record's stored packet at once, with the time that packet arrived, instead of
    // waiting for the next one.
    ShowSourceData(record, record.packetArrival);
    record.startCode.fill(false);
}

void SACNMonitorWindow::PopupMenu1_Change()
{
    // Only row 1 picks pixels; row 0 and no selection both give bars.
    mVisualizer->SetMode(mPopupMenu1->ListIndex() == 1 ? UniverseVisualizer::RGBPixels : UniverseVisualizer::LevelBars);
}

bool SACNMonitorWindow::UniverseList_CellTextPaint(platform::Graphics &g, int row, int column, int x, int y)
{
    // The tag comes from discovery: 1 after a packet, 0 after a probe that ran out. The text
    // starts 22 further right to leave room for the lamp.
    MonitorParts::DrawLamp(g, mUniverseList->RowTag(row).toInt() < 1 ? QColor(255, 0, 0) : QColor(0, 255, 0));
    g.DrawText(mUniverseList->Cell(row, column), x + 22, y);
    return true;
}
