#pragma once
#include <QVariant>
#include <QWidget>
#include <memory>

#include "model/Resource.h"
#include "panels/ResourceViewDelegate.h"

class QLabel;
class SuperTextField;

// What the stations page embeds for one station object: the object's name, edited straight into the
// record it was handed, each edit told through DataChanged. The kinds' own panels grow from here.
class StationObjectPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    explicit StationObjectPanel(const QString &kind, QWidget *parent = nullptr);
    ~StationObjectPanel() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    // Every edit is in the record already.
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

    // Undoes what the panel sent to the device while editing; it sends nothing yet, so it only
    // counts the calls.
    virtual void DoRevert() { ++revertCount; }
    int revertCount = 0;

    // The record shown and edited; none while the panel is empty.
    std::shared_ptr<Resource> record;

    QLabel *KindLabel = nullptr;
    QLabel *NameLabel = nullptr;
    SuperTextField *NameField = nullptr;

signals:
    // redraw: the page should have the panel show the record again.
    void DataChanged(const std::shared_ptr<Resource> &record, bool redraw);

protected:
    // The record's name, for the record kinds the panel takes; empty for any other.
    virtual QString RecordName(const Resource &res) const = 0;
    virtual void SetRecordName(Resource &res, const QString &name) const = 0;
    void paintEvent(QPaintEvent *event) override;

private:
    void NameField_TextChange();
};
