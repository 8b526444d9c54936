#include "live/QVPlaybackView.h"

#include <cmath>

#include "base/Bytes.h"
#include "core/DebugExtensions.h"
#include "device/DeviceLiveData.h"
#include "device/RequestReply.h"
#include "device/SystemStatus.h"
#include "live/LiveDrawing.h"

namespace {

// A float the device sent that is no number counts as nothing, so no bar or time goes wild.
float FiniteFloat(platform::ByteReader &reader)
{
    const float value = reader.Float();
    return std::isfinite(value) ? value : 0.0f;
}

QString FieldString(const QByteArray &bytes, qsizetype offset, qsizetype size)
{
    return QString::fromUtf8(platform::FieldText(bytes.mid(offset, size)));
}

} // namespace

QVPlaybackView::FadeEngineData QVPlaybackView::FadeEngineData::FromBytes(const QByteArray &bytes)
{
    platform::ByteReader r(bytes);
    FadeEngineData d;
    d.signature = r.At<uint16_t>(0);
    d.version = r.At<int16_t>(2);
    d.playbackCount = r.At<uint8_t>(4);
    d.universeCount = r.At<uint8_t>(6);
    d.portCount = r.At<uint8_t>(8);
    return d;
}

QVPlaybackView::EPIData QVPlaybackView::EPIData::FromBytes(const QByteArray &bytes)
{
    platform::ByteReader r(bytes);
    EPIData d;
    d.version = r.At<uint8_t>(kVersion);
    d.flags = r.At<uint8_t>(kFlags);
    d.mode = r.At<uint8_t>(kMode);
    d.curCueID = r.At<int32_t>(kCurCueID);
    d.nextCueID = r.At<int32_t>(kNextCueID);
    d.linkCueID = r.At<int32_t>(kLinkCueID);
    r.Seek(kNextUpTime);
    d.nextUpTime = FiniteFloat(r);
    d.nextUpDelay = FiniteFloat(r);
    d.nextDownTime = FiniteFloat(r);
    d.nextDownDelay = FiniteFloat(r);
    d.nextFollowTime = FiniteFloat(r);
    d.submaster = r.At<uint8_t>(kSubmaster);
    d.fadeElapsed = r.At<uint32_t>(kFadeElapsed);
    d.fadeTotal = r.At<uint32_t>(kFadeTotal);
    r.Seek(kFollowRemaining);
    d.followRemaining = FiniteFloat(r);
    d.followTotal = FiniteFloat(r);
    d.streamPosition = r.At<uint32_t>(kStreamPosition);
    d.streamLength = r.At<uint32_t>(kStreamLength);
    d.stackName = FieldString(bytes, kStackName, 16);
    d.curCueName = FieldString(bytes, kCurCueName, 32);
    d.nextCueName = FieldString(bytes, kNextCueName, 32);
    return d;
}

QVPlaybackView::UniverseData QVPlaybackView::UniverseData::FromBytes(const QByteArray &bytes)
{
    platform::ByteReader r(bytes);
    UniverseData d;
    d.channels = r.At<uint16_t>(4);
    d.rxProtocol = r.At<uint8_t>(6);
    d.rxStatus = r.At<int16_t>(8);
    d.rxUniverse = r.At<uint16_t>(10);
    d.rxPort = r.At<uint32_t>(12);
    d.txProtocol = r.At<uint8_t>(16);
    d.txStatus = r.At<uint8_t>(17);
    d.txUniverse = r.At<uint16_t>(18);
    d.txPort = r.At<uint32_t>(20);
    return d;
}

QVPlaybackView::PortData QVPlaybackView::PortData::FromBytes(const QByteArray &bytes)
{
    platform::ByteReader r(bytes);
    PortData d;
    d.universe = r.At<uint8_t>(2);
    d.direction = r.At<uint8_t>(3);
    d.status = r.At<int16_t>(6);
    return d;
}

std::optional<QVPlaybackView::Reply> QVPlaybackView::DecodeReply(const QByteArray &body)
{
    if (body.size() < FadeEngineData::kSize)
        return std::nullopt;
    const FadeEngineData header = FadeEngineData::FromBytes(body);
    if (header.signature != FadeEngineData::kSignature || header.version != 1)
        return std::nullopt;
    const qsizetype needed = FadeEngineData::kSize + EPIData::kSize * header.playbackCount
        + UniverseData::kSize * header.universeCount + PortData::kSize * header.portCount;
    // A body shorter than its header counts is no picture of the device: take none of it.
    if (body.size() < needed)
        return std::nullopt;
    Reply reply;
    qsizetype offset = FadeEngineData::kSize;
    for (int n = 0; n < header.playbackCount; ++n, offset += EPIData::kSize)
        reply.playbacks.append(EPIData::FromBytes(body.mid(offset, EPIData::kSize)));
    for (int n = 0; n < header.universeCount; ++n, offset += UniverseData::kSize)
        reply.universes.append(UniverseData::FromBytes(body.mid(offset, UniverseData::kSize)));
    for (int n = 0; n < header.portCount; ++n, offset += PortData::kSize)
        reply.ports.append(PortData::FromBytes(body.mid(offset, PortData::kSize)));
    return reply;
}

QVPlaybackView::QVPlaybackView(QWidget *parent) : LivePolledView(parent)
{
    LiveDrawing::RegisterPictures();
}

bool QVPlaybackView::TimerSend()
{
    DeviceLiveData *live = device.deviceLiveData();
    if (!live)
        return false;
    live->RequestFadeEngineData(PollReply(QStringLiteral("the fade engine"),
                                          [this](const RequestOutcome &outcome) { TakeFadeEngine(outcome); }));
    return true;
}

void QVPlaybackView::TakeFadeEngine(const RequestOutcome &outcome)
{
    if (!outcome.ok()) {
        const qint64 errorCode = outcome.code();
        mPoller.LogFailure(QStringLiteral("QVPlaybackView"), errorCode,
                           QStringLiteral("Received error %1 in QVPlaybackView's poll").arg(errorCode),
                           DebugExtensions::Log);
        mPoller.ReplyFailed(outcome);
        return;
    }
    std::optional<Reply> reply = DecodeReply(outcome.page());
    if (!reply) {
        mPoller.ReplyArrived(false);
        return;
    }
    mPlaybackCount = int(reply->playbacks.size());
    mPlaybackData = std::move(reply->playbacks);
    mUniverseCount = int(reply->universes.size());
    mUniverseData = std::move(reply->universes);
    mUniverseIndex.clear();
    for (int n = 1; n <= mUniverseCount; ++n) {
        if (Universe(n).channels != 0)
            mUniverseIndex.append(n);
    }
    mUniverseNumber = int(mUniverseIndex.size());
    mPortCount = int(reply->ports.size());
    mPortData = std::move(reply->ports);
    mPoller.ReplyArrived(true);
    RecalculateContentHeight();
    update();
}

void QVPlaybackView::SystemStatusChanged(SystemStatus status, bool)
{
    mHasBidirectionalPorts = (status.modelID() & 0xF0) != 0xE0;
    mDMXInputEnabled = status.dmxInputOff() == 0;
}

void QVPlaybackView::RecalculateContentHeight()
{
    int h = GetInputHeight() + GetOutputHeight() + 36;
    for (int n = 1; n <= mPlaybackCount; ++n)
        h += GetPlaybackHeight(n);
    if (h == mLastHeight)
        return;
    mLastHeight = h;
    resize(width(), h);
    emit SizeChanged();
}

bool QVPlaybackView::PortOn(int p, int direction, int universe) const
{
    if (p > mPortCount)
        return false;
    const PortData &port = mPortData[p - 1];
    return port.direction == direction && port.universe == universe;
}

int QVPlaybackView::InputLines(int n) const
{
    int lines = 1;
    if (Universe(mUniverseIndex[n - 1]).rxProtocol != 0)
        ++lines;
    for (int p = 1; p <= 4; ++p)
        lines += PortOn(p, 1, n) ? 1 : 0;
    return lines;
}

int QVPlaybackView::OutputLines(int n) const
{
    int lines = 1;
    int r = mUniverseIndex[n - 1];
    lines += Universe(r).txProtocol != 0 ? 1 : 0;
    // Extra outputs of the universe list their own transmit lines under its caption.
    while (r < mUniverseCount && Universe(r + 1).channels == 0) {
        ++r;
        lines += Universe(r).txProtocol != 0 ? 1 : 0;
    }
    for (int p = 1; p <= 4; ++p)
        lines += PortOn(p, 2, n) ? 1 : 0;
    return lines;
}

int QVPlaybackView::GetInputHeight() const
{
    int most = 2;
    for (int n = 1; n <= mUniverseNumber; ++n)
        most = std::max(most, InputLines(n));
    return 14 * most + 38;
}

int QVPlaybackView::GetOutputHeight() const
{
    int most = 2;
    for (int n = 1; n <= mUniverseNumber; ++n)
        most = std::max(most, OutputLines(n));
    return 14 * most + 38;
}

int QVPlaybackView::GetPlaybackHeight(int n) const
{
    if (n < 1 || n > mPlaybackCount)
        return 38;
    const EPIData &d = Playback(n);
    if (d.version != 2)
        return 38;
    int current = 1;
    if (d.curCueID >= 0) {
        current = d.curCueName.isEmpty() ? 1 : 2;
        current += d.streamPosition > 0 ? 2 : 0;
        current += d.fadeElapsed > 0 ? 1 : 0;
        current += d.followRemaining > 0 ? 1 : 0;
    }
    int next = 0;
    if (d.nextCueID >= 0)
        next = d.nextCueName.isEmpty() ? 1 : 2;
    if (d.nextUpTime > 0 || d.nextFollowTime > 0 || d.linkCueID >= 0)
        ++next;
    next = std::max(next, 1);
    int status = 0;
    status += (d.flags & 0x20) ? 1 : 0;
    status += (d.flags & 0x01) ? 1 : 0;
    status += (d.flags & 0x10) ? 1 : 0;
    status += d.submaster < 255 ? 1 : 0;
    status += d.stackName.isEmpty() ? 0 : 1;
    status += d.mode > 0 ? 1 : 0;
    status = std::max(status, 1);
    return 38 + 14 * std::max({current, next, status});
}

bool QVPlaybackView::IsActive(const EPIData &record)
{
    return !(record.curCueID == -1 && record.nextCueID == -1);
}

bool QVPlaybackView::IsVisible(const EPIData &record)
{
    return record.flags != 255;
}
