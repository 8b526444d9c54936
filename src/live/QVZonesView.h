#pragma once
#include <QByteArray>
#include <QList>
#include <QRect>
#include <optional>

#include "device/SystemStatusObserver.h"
#include "live/LivePolledView.h"

// The live zones of a device: each zone with its active presets and their state, its join number
// and the columns of zones joined together; a zone's join number is changed from its join menu.
class QVZonesView : public LivePolledView, public SystemStatusObserver {
    Q_OBJECT
public:
    // The head of the zones reply.
    struct ZonesDataV1 {
        static constexpr qsizetype kSize = 8;
        static constexpr uint16_t kSignature = 0x5651; // "QV"
        uint16_t signature = 0;
        int16_t version = 0;
        uint16_t zoneCount = 0;
    };
    // One zone. On the wire 20 bytes and 8 per active preset; every entry the reply holds is kept.
    struct ZoneRecord {
        static constexpr qsizetype kHeadSize = 20, kEntrySize = 8;
        QByteArray name; // the bytes before the first NUL of its 16
        uint8_t joinNumber = 0;
        uint16_t activePresetCount = 0;
        QList<uint32_t> statusData; // preset number and state, two words per active preset
    };
    // The zones in body; none when it is short, not ours, or holds fewer bytes than its counts.
    static std::optional<QList<ZoneRecord>> DecodeReply(const QByteArray &body);
    // The join groups of zones: "jjj," then "iii," per member zone index, sorted.
    static QStringList JoinMatrix(const QList<ZoneRecord> &zones);
    // The command that joins zone name to join, or empty when the name cannot be put in quotes.
    static QString JoinCommand(const QByteArray &name, int join);

    explicit QVZonesView(QWidget *parent = nullptr);

    // The answer to a poll: the zones shown, or the failure.
    void TakeZones(const RequestOutcome &outcome);
    void SystemStatusChanged(SystemStatus status, bool isActive) override;

    int GetZoneHeight(int index) const;

    QList<bool> mHighlighted;
    QStringList mJoinColumn;
    QList<std::optional<QRect>> mJoinMenus;
    int mLastHeight = 0;
    int mZoneCount = 0;
    QList<ZoneRecord> mZoneData;

signals:
    void SizeChanged();

protected:
    void Paint(platform::Graphics &g) override;
    bool MouseDown(int x, int y) override;
    void MouseUp(int x, int y) override;

private:
    struct JoinLine {
        QColor colour;
        int x, top, bottom;
    };

    bool TimerSend() override;
    void BuildJoinMatrix();
    void RecalculateContentHeight();
    void ApplyHeight(int height);
    void ClearHighlights();
    void DrawEmpty(platform::Graphics &g);
    void DrawZone(platform::Graphics &g, int index, int x, int y);
    void DrawZoneStatus(platform::Graphics &g, const ZoneRecord &record);
    QList<JoinLine> DrawZoneExtras(platform::Graphics &g, const ZoneRecord &record, int index, int absLeft,
                                   int absTop, int areaLeft, int areaTop, int slotHeight);
};
