#pragma once
#include <QVariant>
#include <QWidget>
#include <memory>

#include "panels/ResourceViewDelegate.h"

class QLabel;
class Resource;
class SuperCheckbox;
class SuperSeparator;
class SuperTextField;
class TimerResource;

// The top pane of the Timers page: a timer's number, name and enabled state. Every edit goes straight
// into the timer the page handed over, and DataChanged tells the page; a pending new number is shown in
// place of the stored one.
class TimerPanelHeader : public QWidget, public ResourceViewDelegate {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 580;
    static constexpr int kDesignHeight = 113;

    explicit TimerPanelHeader(QWidget *parent = nullptr);
    ~TimerPanelHeader() override;

    // ResourceViewDelegate.
    void ClearFields() override;
    // The edits are already in the timer.
    void CopyFromFields(const QVariant &data) override { Q_UNUSED(data) }
    void CopyToFields(const QVariant &data, bool refresh) override;
    void FocusPanel() override;

    void PopulateUIWithData(const std::shared_ptr<TimerResource> &timer);
    // Both repaint without erasing first, whatever they are asked.
    void Invalidate(bool eraseBackground = false);
    void Refresh(bool eraseBackground = false);

    std::shared_ptr<TimerResource> mTimer;

    QLabel *Label1 = nullptr;
    SuperTextField *NameField = nullptr;
    SuperCheckbox *EnabledCheckbox = nullptr;
    QLabel *Label2 = nullptr;
    SuperSeparator *SuperSeparator1 = nullptr;
    QLabel *Label3 = nullptr;
    SuperTextField *NumberField = nullptr;

signals:
    void DataChanged(QWidget *pane, const std::shared_ptr<Resource> &data);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void CreateControls();
    void NameField_TextChange();
    void EnabledCheckbox_UserChanged();
    void NumberField_TextChange();
};
