/*
 * Polls a device for its zones, decodes the reply and lets the user join a zone to a group from a
 * popup menu. Each good reply replaces the whole zone list, from which the join matrix and the
 * view's height are then rebuilt; a failed or unreadable one leaves the last zones in place and is
 * only reported to the poller. A click is matched against rectangles kept from painting, and the
 * choice goes to the device as a text command, so mZoneData itself is not changed by it.
 */
#include "live/QVZonesView.h"

#include <algorithm>

#include "base/Bytes.h"
#include "core/DebugExtensions.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLiveData.h"
#include "device/RequestReply.h"
#include "device/SystemStatus.h"
#include "live/LiveDrawing.h"
#include "panels/DeviceCommand.h"
#include "panels/UnsendableText.h"
#include "platform/ContextualMenu.h"
#include "platform/Ui.h"

// Records vary in length, so each is checked twice before it is read: first for its fixed head,
// then, once the preset count is known, for its full size. That size is also the step to the next
// record.
std::optional<QList<QVZonesView::ZoneRecord>> QVZonesView::DecodeReply(const QByteArray &body)
{
    if (body.size() < ZonesDataV1::kSize)
        return std::nullopt;
    platform::ByteReader r(body);
    ZonesDataV1 header;
    header.signature = r.At<uint16_t>(0);
    header.version = r.At<int16_t>(2);
    header.zoneCount = r.At<uint16_t>(6);
    if (header.signature != ZonesDataV1::kSignature || header.version != 1)
        return std::nullopt;
    QList<ZoneRecord> zones;
    qsizetype offset = ZonesDataV1::kSize;
    for (int i = 0; i < header.zoneCount; ++i) {
        // A record the body cuts short makes the whole reply no picture of the device.
        if (body.size() - offset < ZoneRecord::kHeadSize)
            return std::nullopt;
        ZoneRecord zone;
        zone.name = platform::FieldText(body.mid(offset, 16));
        zone.joinNumber = r.At<uint8_t>(offset + 17);
        zone.activePresetCount = r.At<uint16_t>(offset + 18);
        const qsizetype size = ZoneRecord::kHeadSize + ZoneRecord::kEntrySize * zone.activePresetCount;
        if (body.size() - offset < size)
            return std::nullopt;
        // Each active preset has two 32-bit words, kept flat: preset k is at 2k and 2k + 1, and
        // three presets give six entries.
        zone.statusData.reserve(2 * zone.activePresetCount);
        for (int k = 0; k < 2 * zone.activePresetCount; ++k)
            zone.statusData.append(r.At<uint32_t>(offset + ZoneRecord::kHeadSize + 4 * k));
        zones.append(std::move(zone));
        offset += size;
    }
    return zones;
}

// Builds one string per join number in use: the number, then the list positions of its zones, each
// padded to three digits and followed by a comma. Joins 5, 0, 5, 2 give "002,003," and
// "005,000,002,"; the zone with join 0 belongs to no group and is left out.
QStringList QVZonesView::JoinMatrix(const QList<ZoneRecord> &zones)
{
    QStringList matrix;
    auto three = [](qsizetype n) { return QStringLiteral("%1,").arg(n, 3, 10, QLatin1Char('0')); };
    for (qsizetype i = 0; i < zones.size(); ++i) {
        const int j = zones[i].joinNumber;
        if (j == 0)
            continue;
        auto entry = std::find_if(matrix.begin(), matrix.end(), [j](const QString &t) { return t.left(3).toInt() == j; });
        if (entry == matrix.end()) {
            matrix.append(three(j));
            // Appending may move the list's storage, so the iterator is taken afresh instead of
            // reusing the one from the search.
            entry = matrix.end() - 1;
        }
        *entry += three(i);
    }
    // Sorting as text gives numeric order because the leading join number is padded to three
    // digits.
    std::sort(matrix.begin(), matrix.end());
    return matrix;
}

// Returns an empty string for a refused name. Otherwise a zone named Bar with join 3 gives ZONE
// "Bar" JOIN 3; join 0 is what the menu's "None" sends.
QString QVZonesView::JoinCommand(const QByteArray &name, int join)
{
    // The name goes between quotes as it stands, so a quote, a backslash or a line break in it
    // would end the name early and make the rest another command.
    const QString text = QString::fromUtf8(name);
    if (UnsendableText::FirstRefused(text, UnsendableText::Rule::QuotesEscapesAndControls))
        return {};
    return QStringLiteral("ZONE \"") + text + QStringLiteral("\" JOIN ") + QString::number(join);
}

QVZonesView::QVZonesView(QWidget *parent) : LivePolledView(parent)
{
}

bool QVZonesView::TimerSend()
{
    // Without live data nothing is requested, and false says so.
    DeviceLiveData *live = device.deviceLiveData();
    if (!live)
        return false;
    live->RequestZoneData(
        PollReply(QStringLiteral("the zones"), [this](const RequestOutcome &outcome) { TakeZones(outcome); }));
    return true;
}

void QVZonesView::SystemStatusChanged(SystemStatus, bool) {}

void QVZonesView::TakeZones(const RequestOutcome &outcome)
{
    if (!outcome.ok()) {
        const qint64 errorCode = outcome.code();
        mPoller.LogFailure(QStringLiteral("QVZonesView"), errorCode,
                           QStringLiteral("Received error %1 in QVZonesView's poll").arg(errorCode),
                           DebugExtensions::Log);
        mPoller.ReplyFailed(outcome);
        return;
    }
    std::optional<QList<ZoneRecord>> zones = DecodeReply(outcome.page());
    if (!zones) {
        // A reply that came but can't be decoded is reported as arrived without usable content,
        // and the old zones stay.
        mPoller.ReplyArrived(false);
        return;
    }
    mZoneData = std::move(*zones);
    // The count and the matrix have to follow the new list before the height is computed, as that
    // loop runs to mZoneCount.
    mZoneCount = int(mZoneData.size());
    BuildJoinMatrix();
    mPoller.ReplyArrived(true);
    RecalculateContentHeight();
    update();
}

void QVZonesView::BuildJoinMatrix()
{
    mJoinColumn = JoinMatrix(mZoneData);
}

int QVZonesView::GetZoneHeight(int index) const
{
    // A zone without active presets still gets one row: none or one makes 52, three make 80.
    return 38 + 14 * std::max<int>(mZoneData[index].activePresetCount, 1);
}

void QVZonesView::RecalculateContentHeight()
{
    int h = 0;
    for (int i = 0; i < mZoneCount; ++i)
        h += GetZoneHeight(i);
    // Without zones a fixed 150 keeps room in the view. Zones of three and no presets give 80 + 52
    // + 4 = 136.
    ApplyHeight((mZoneCount == 0 ? 150 : h) + 4);
}

void QVZonesView::ApplyHeight(int height)
{
    // Most polls leave the height as it was; returning here avoids a resize and a SizeChanged each
    // time.
    if (height == mLastHeight)
        return;
    mLastHeight = height;
    resize(width(), height);
    emit SizeChanged();
}

bool QVZonesView::MouseDown(int x, int y)
{
    // Rectangles are kept from the last paint; a reply since may have removed their zones.
    const int count = int(std::min<qsizetype>(mJoinMenus.size(), mZoneCount));
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (mJoinMenus[i] && mJoinMenus[i]->contains(x, y)) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    // The zone as it is now: polls go on while the menu is open and may replace the zones.
    const ZoneRecord zone = mZoneData[index];
    // The list is only grown here, so that index is in range even before the first
    // ClearHighlights.
    if (mHighlighted.size() < mZoneCount)
        mHighlighted.resize(mZoneCount);
    mHighlighted[index] = true;
    update();

    QList<platform::PopupEntry> entries;
    // "None" comes first so that an entry's position equals its join number: position 0 clears the
    // join, position n joins n.
    entries.append({QStringLiteral("None"), true, zone.joinNumber == 0, {}});
    for (int n = 1; n <= 32; ++n)
        entries.append({QString::number(n), true, zone.joinNumber == n, {}});
    const int chosen = platform::Ui::Current().PopupMenuEntries(entries, mapToGlobal(QPoint(x, y)));
    // A result outside 0 to 32 is no choice, so nothing is sent.
    if (chosen >= 0 && chosen <= 32) {
        const QString command = JoinCommand(zone.name, chosen);
        // The same rule as in JoinCommand, asked again to learn which character to name to the
        // user; it also keeps the empty command from being sent.
        if (const std::optional<QChar> refused = UnsendableText::FirstRefused(
                QString::fromUtf8(zone.name), UnsendableText::Rule::QuotesEscapesAndControls))
            UnsendableText::Tell(this, QStringLiteral("The zone was not joined."), QStringLiteral("Its name"), *refused);
        else
            DeviceCommand::Send(
                device.deviceCommands(), command,
                {this, QStringLiteral("The zone \"%1\" could not be joined.").arg(QString::fromUtf8(zone.name)),
                 {QStringLiteral("The zone \"%1\"").arg(QString::fromUtf8(zone.name)), QStringLiteral("joined")}});
    }
    // The menu takes the release of the press, so the button is let go here as well.
    ClearHighlights();
    return true;
}

void QVZonesView::MouseUp(int, int)
{
    ClearHighlights();
}

void QVZonesView::ClearHighlights()
{
    // Builds the list anew from the current count, which a poll may have changed while the menu
    // was open.
    mHighlighted = QList<bool>(mZoneCount, false);
    update();
}
