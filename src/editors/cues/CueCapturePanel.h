#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class Brevant;
class CueResource;

// The Capture tab of a cue or preset, for one stack or zone of one device. Its recording controls are
// not built yet: it keeps the record and the touched state it is told, and starts no recording, so
// there is none to stop.
class CueCapturePanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    CueCapturePanel(bool isCue, Brevant *device, const QString &stackName, QWidget *parent = nullptr);

    void ClearFields() override;
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override {}
    // touched: the record has unapplied edits; isNew: it has never been stored.
    void ChangeTouchedState(bool touched, bool isNew);
    // Called when the page that hosts the tab is suspended.
    void HandlePanelSuspended() {}

    int64_t contentHeight() const { return height(); }
    bool isCue() const { return mIsCue; }
    QString stackName() const { return mStackName; }
    const std::shared_ptr<CueResource> &record() const { return mRecord; }
    bool recordTouched() const { return mTouched; }
    bool recordIsNew() const { return mIsNew; }

private:
    const bool mIsCue;
    QPointer<Brevant> mBrevant;
    const QString mStackName;
    std::shared_ptr<CueResource> mRecord;
    bool mTouched = false;
    bool mIsNew = false;
};
