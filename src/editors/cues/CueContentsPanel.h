#pragma once
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class CueResource;
class ZoneResource;

// The Contents tab of a cue or preset. It holds the record and the zone it is shown with; its channel
// grid is not built yet, so it draws nothing and keeps its design height.
class CueContentsPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    explicit CueContentsPanel(QWidget *parent = nullptr);

    // The zone whose channel mask filters the grid.
    std::shared_ptr<ZoneResource> zone;

    void ClearFields() override;
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    // refresh false: data (a CueResource or nothing) becomes the record shown.
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override {}

    int64_t contentHeight() const { return height(); }
    const std::shared_ptr<CueResource> &record() const { return mRecord; }

signals:
    void SizeChanged(CueContentsPanel *panel);

private:
    std::shared_ptr<CueResource> mRecord;
};
