#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "model/TimerResource.h"
#include "panels/NumberedRecordPage.h"

class Resource;
class TimerPanelDate;
class TimerPanelHeader;
class TimerPanelTime;

// The Timers page: the show's timers in a list with a summary of each, the selected one in three
// stacked panes (header, time, date) below it, and a live column that runs a timer's action at once.
// Every stored timer file has the device reload its timers.
class TimersEditorPanel : public NumberedPageOf<TimerResource> {
    Q_OBJECT
public:
    explicit TimersEditorPanel(QWidget *parent = nullptr);
    ~TimersEditorPanel() override;

    // The timer last handed to the panes; null when none is shown.
    std::shared_ptr<TimerResource> mTimer;

    TimerPanelHeader *panelHeader = nullptr;
    TimerPanelTime *panelTime = nullptr;
    TimerPanelDate *panelDate = nullptr;

    void DoExecuteTimerInRow(int row);
    // The panes tell which of them changed the timer or asks for a script; the page needs neither.
    using NumberedRecordPage::DataChangedHandler;
    void DataChangedHandler(QWidget *pane, const std::shared_ptr<Resource> &changed);
    using NumberedRecordPage::TestScriptHandler;
    bool TestScriptHandler(QWidget *pane, const QString &script);

protected:
    std::shared_ptr<Resource> ListedRecord(int64_t number) const override;
    std::shared_ptr<Resource> ShownRecord() const override;
    void MakePanes() override;
    void ClearPanes() override;
    void CopyToPanes(const QVariant &data, bool refresh) override;
    void LayoutPanels() override;
    bool PaintDetail(platform::Graphics &g, int row, int x, int y) override;
    void RunRow(int row) override { DoExecuteTimerInRow(row); }
};
