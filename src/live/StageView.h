#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

#include "live/LivePolledView.h"
#include "panels/ConfigChangedObserver.h"

class QVShowConfig;

// The live level grid: one box per DMX channel of the show's universes, showing the level that the
// device receives on its inputs, that one playback holds, or that it outputs.
class StageView : public LivePolledView, public ConfigChangedObserver {
    Q_OBJECT
public:
    static constexpr int kPitch = 32;
    static constexpr int kBox = 30;

    explicit StageView(QWidget *parent = nullptr);

    // Which layer is polled: 0 the input, 1 to 32 a playback, 255 the output; others poll nothing.
    qint64 viewSource = 0;
    // Level format: 0 percent, 1 decimal, 2 hexadecimal.
    qint64 displayMode = 0;
    // 0 every display universe; n the n-th only, whose channels are universeStart and on.
    qint64 universe = 0;
    qint64 universeStart = 0;
    qint64 universeLength = 0;
    bool showUniverseGroups = true;
    bool showLocalChannels = true;
    qint64 curPlayback() const { return mCurPlayback; }
    void setCurPlayback(qint64 value);

    // The answer to a poll of source (as viewSource): the levels shown, or the failure. The levels
    // belong to the source the poll asked for, whatever the view shows now.
    void TakeLevels(const RequestOutcome &outcome, qint64 source);
    void ConfigChanged(const std::shared_ptr<LibConfig::Config> &config) override;

    // The two-half form of an input reply (levels, then a flag of 1 each); none for an empty one.
    static std::optional<QByteArray> ParseDMXInputData(const QByteArray &block);
    // "Universe n", with the universe's name in brackets when it has one.
    static QString UniverseCaption(int64_t number, const QString &name);
    void RefreshChannelList();
    // The display universe (from 0) of a channel position (from 1).
    int GetUniverseIndex(qint64 position) const;
    void RecalculateContentHeight();
    // What the view says in place of levels it has none of: why the last poll failed (the device's
    // error, or that it does not answer).
    QString MissingLevelsText() const;
    // The boxes the last reply asked to have drawn again; empty when it asked for the whole view.
    const QList<QRect> &LastInvalidated() const { return mLastInvalidated; }

    // State, for the drawing and the tests.
    std::optional<QByteArray> mData = QByteArray(1, '\0');
    qint64 mDataSource = 0;
    QList<qint64> mChannelList;
    QStringList mNameList;
    QList<qint64> mChannelOffset;
    qint64 mPatchedChannels = 0;
    QColor mPlaybackColor = Qt::black;
    QColor mPlaybackColorDim = Qt::black;
    int mLastHeight = 0;

signals:
    void SizeChanged();

protected:
    void Paint(platform::Graphics &g) override;
    void DrawCell(platform::Graphics &g, int x, int y, qint64 number, int level, int flags, int kind);

private:
    bool TimerSend() override;
    QVShowConfig *ActiveConfig() const;
    // Where each position of the shown range lies; walks the grid as the paint does.
    template <typename Visit> void WalkGrid(qint64 n, Visit &&visit) const;
    // After a reply: the boxes whose picture changed, or everything when the layout changed.
    void InvalidateChanges(const std::optional<QByteArray> &before, qint64 sourceBefore);
    QByteArray HighlightKey() const;

    qint64 mCurPlayback = -1;
    QByteArray mPaintedHighlights;
    QList<QRect> mLastInvalidated;
    // The two cell fonts and the widths of the texts drawn in them, kept from paint to paint.
    QFont mNumberFont;
    QFont mValueFont;
    QHash<QString, int> mNumberWidths;
    QHash<QString, int> mValueWidths;
};
