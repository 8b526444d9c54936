/*
 * Polls the device for one layer of levels, keeps the last answer and sizes the grid to fit it.
 * TimerSend sends the request and TakeLevels receives the outcome, recalculates the height and
 * then redraws everything or just the changed boxes. The universe sizes, names and offsets are a
 * cache: ConfigChanged empties it and RefreshChannelList fills it again on demand.
 */
#include "live/StageView.h"

#include <cmath>

#include "controls/BrevantUIDrawing.h"
#include "core/DebugExtensions.h"
#include "device/DeviceLiveData.h"
#include "device/QVShowConfig.h"
#include "device/RequestReply.h"
#include "panels/HostInterfaces.h"

StageView::StageView(QWidget *parent) : LivePolledView(parent)
{
}

// Returns false when nothing was sent, either for want of a device or because viewSource names no
// layer.
bool StageView::TimerSend()
{
    DeviceLiveData *live = device.deviceLiveData();
    if (!live)
        return false;
    const qint64 source = viewSource;
    if (source != 0 && source != 255 && (source < 1 || source > 32))
        return false;
    RequestReply *reply = PollReply(QStringLiteral("the levels of source ") + QString::number(source),
                                    [this, source](const RequestOutcome &outcome) { TakeLevels(outcome, source); });
    if (source == 0)
        live->RequestDMXInput(reply);
    else if (source == 255)
        live->RequestPlaybackOutput(reply);
    else
        live->RequestPlaybackValues(reply, source);
    return true;
}

QString StageView::UniverseCaption(int64_t number, const QString &name)
{
    const QString caption = QStringLiteral("Universe ") + QString::number(number);
    return name.isEmpty() ? caption : caption + QStringLiteral(" (") + name + u')';
}

// A block of 512 levels becomes 1024 bytes, the second half all 1. DrawCell reads that bit as "has
// a value", so input levels can be drawn like a playback's.
std::optional<QByteArray> StageView::ParseDMXInputData(const QByteArray &block)
{
    if (block.isEmpty())
        return std::nullopt;
    return block + QByteArray(block.size(), '\1');
}

void StageView::TakeLevels(const RequestOutcome &outcome, qint64 source)
{
    // Kept from before the reply so that InvalidateChanges can compare old and new bytes.
    const std::optional<QByteArray> before = mData;
    const qint64 sourceBefore = mDataSource;
    // A device's error page comes with its status as the code: its text is never levels. The last
    // levels stay, marked stale.
    if (!outcome.ok()) {
        const qint64 errorCode = outcome.code();
        mPoller.LogFailure(QStringLiteral("StageView"), errorCode,
                           QStringLiteral("Received error %1 in StageView's poll").arg(errorCode),
                           DebugExtensions::Log);
        mPoller.ReplyFailed(outcome);
    } else {
        // The input's reply comes in two halves; a playback's and the output's are the levels.
        mData = source == 0 ? ParseDMXInputData(outcome.page()) : std::optional<QByteArray>(outcome.page());
        mDataSource = source;
        mPoller.ReplyArrived(true);
    }
    const int heightBefore = mLastHeight;
    RecalculateContentHeight();
    // A new height means another layout, so single boxes cannot be relied on and the whole view is
    // drawn.
    if (heightBefore != mLastHeight) {
        mLastInvalidated.clear();
        update();
    } else {
        InvalidateChanges(before, sourceBefore);
    }
}

QVShowConfig *StageView::ActiveConfig() const
{
    if (!device)
        return nullptr;
    ShowConfiguration *show = configuration.data();
    return show ? show->config() : nullptr;
}

// Does nothing while the list is filled. Universes of 512, 100 and 512 channels get the offsets 0,
// 512 and 612 and a total of 1124. A configuration without universes gives a total of 0, whereas
// ConfigChanged leaves -1 for not yet known.
void StageView::RefreshChannelList()
{
    if (!mChannelList.isEmpty())
        return;
    QVShowConfig *config = ActiveConfig();
    if (!config)
        return;
    mChannelList = config->UniverseChannels();
    mNameList = config->UniverseNames();
    mChannelOffset.resize(mChannelList.size());
    if (mChannelList.isEmpty()) {
        mPatchedChannels = 0;
        return;
    }
    mChannelOffset[0] = 0;
    for (qsizetype k = 1; k < mChannelList.size(); ++k)
        mChannelOffset[k] = mChannelOffset[k - 1] + mChannelList[k - 1];
    mPatchedChannels = mChannelOffset.last() + mChannelList.last();
}

void StageView::ConfigChanged(const std::shared_ptr<LibConfig::Config> &)
{
    mChannelList.clear();
    mNameList.clear();
    mChannelOffset.clear();
    mPatchedChannels = -1;
}

// With sizes 512 and 100, position 512 gives 0, 513 gives 1 and 613 gives 2, which is past the
// list, so callers must check the index before using it.
int StageView::GetUniverseIndex(qint64 position) const
{
    int index = 0;
    qint64 remaining = position;
    while (index < mChannelList.size() && mChannelList[index] < remaining) {
        remaining -= mChannelList[index];
        ++index;
    }
    return index;
}

void StageView::setCurPlayback(qint64 value)
{
    if (value == mCurPlayback)
        return;
    mCurPlayback = value;
    // The playback counts from 0 and source colours from 1, so playback 0 takes colour 1. A grey
    // has the hue -1 in Qt, replaced by 0 below.
    const QColor c = BrevantUIHelpers::GetSourceColor(uint8_t((value + 1) % 256)).toHsv();
    mPlaybackColor = QColor::fromHsvF(c.hsvHueF() < 0 ? 0 : c.hsvHueF(), c.hsvSaturationF() * 0.75,
                                      c.valueF() * 0.75).toRgb();
    mPlaybackColorDim = QColor::fromHsvF(c.hsvHueF() < 0 ? 0 : c.hsvHueF(), c.hsvSaturationF() * 0.5,
                                         c.valueF() * 0.33).toRgb();
}

// At a width of 600 there are 598 / 32 = 18 columns; one universe of 512 channels needs 29 rows
// and a header, so 30 * 32 + 2 = 962 pixels. Without levels two rows remain, which leaves room for
// a message.
void StageView::RecalculateContentHeight()
{
    qint64 count = 0;
    if (mData)
        count = universe == 0 ? mData->size() / 2 : 512;
    qint64 rows = 2;
    if (count >= 1) {
        const qint64 columns = std::max(1, (width() - 2) / kPitch);
        RefreshChannelList();
        if (showUniverseGroups && !mChannelList.isEmpty()) {
            rows = 0;
            for (qint64 channels : mChannelList)
                rows += (channels + columns - 1) / columns + 1;
        } else {
            rows = (count + columns - 1) / columns;
        }
    }
    // Limited while still 64 bits wide, so that the cast to int cannot overflow.
    const int height = int(std::min<qint64>(rows * kPitch + 2, 1 << 24));
    if (height == mLastHeight)
        return;
    // Stored before the resize and the signal, so a call made from within them finds the height
    // unchanged and returns.
    mLastHeight = height;
    resize(width(), height);
    emit SizeChanged();
}
