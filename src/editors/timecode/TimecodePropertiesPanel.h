#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class QLabel;
class QVScriptButton;
class Resource;
class SuperTextField;
class TimecodeResource;
class TimecodeTextField;

// The properties of one timecode event: its time, name and action. The time is the event's number,
// so editing it renumbers the event (a pending number the page stores on Apply). Every edit goes
// straight into the event the page handed over, announced by DataChanged.
class TimecodePropertiesPanel : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    explicit TimecodePropertiesPanel(QWidget *parent = nullptr);
    ~TimecodePropertiesPanel() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    // The edits are already in the event.
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

    // An event's number (its time as the digits HHMMSSFF) as the packed timecode the field edits:
    // hours, minutes, seconds and frames one byte each, the highest first. Parts are added, so a
    // negative part borrows from the ones above, and hours keep only their lowest byte.
    static uint32_t ResIDToTimecode(int64_t number);
    static int64_t TimecodeToResID(uint32_t timecode);

    std::shared_ptr<TimecodeResource> mEvent;

    // Declared for hosts that resize or test scripts; this pane raises neither.
    std::function<bool(const QString &script)> TestScript;

    QLabel *HeadingLabel = nullptr;
    QLabel *NameLabel = nullptr;
    SuperTextField *NameField = nullptr;
    QLabel *TimeLabel = nullptr;
    QLabel *ActionLabel = nullptr;
    QVScriptButton *ActionButton = nullptr;
    TimecodeTextField *TimeField = nullptr;

signals:
    void DataChanged(const std::shared_ptr<Resource> &resource);
    void SizeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PopulateUIWithData(const std::shared_ptr<TimecodeResource> &event);
    void NameField_TextChange();
    void ActionButton_UserChanged();
    void TimeField_UserChanged();
};
