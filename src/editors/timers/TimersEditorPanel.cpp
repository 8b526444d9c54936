#include "editors/timers/TimersEditorPanel.h"

#include "editors/timers/TimerPanelDate.h"
#include "editors/timers/TimerPanelHeader.h"
#include "editors/timers/TimerPanelTime.h"
#include "model/TimerResource.h"
#include "panels/ScrollContainer.h"
#include "platform/Anchors.h"

namespace {

NumberedRecordPage::Kind TimersPageKind()
{
    NumberedRecordPage::Kind kind(QStringLiteral("Timer"), QStringLiteral("Timers"),
                                  QStringLiteral("Nav_Trigger_Timer"), QStringLiteral("Details"),
                                  QStringLiteral("30,72,30%"));
    kind.reloadCommand = QStringLiteral("LOAD TIMERS");
    kind.listTop = 42;
    return kind;
}

constexpr int kTimerPaneLocks = platform::Anchors::Left | platform::Anchors::Top | platform::Anchors::Right;

} // namespace

TimersEditorPanel::TimersEditorPanel(QWidget *parent) : NumberedPageOf(TimersPageKind(), parent)
{
    // The panes lay themselves out one under another; the area never scrolls.
    ScrollView->scrollBarVisible(false);
    ScrollView->contentHeight(0);
}

TimersEditorPanel::~TimersEditorPanel() = default;

std::shared_ptr<Resource> TimersEditorPanel::ListedRecord(int64_t number) const
{
    // A placeholder carries its number only, and counts as disabled until its file is read.
    auto timer = std::make_shared<TimerResource>();
    timer->resID = number;
    timer->enabled = 0;
    return timer;
}

std::shared_ptr<Resource> TimersEditorPanel::ShownRecord() const
{
    return mTimer;
}

void TimersEditorPanel::MakePanes()
{
    const auto changed =
        qOverload<QWidget *, const std::shared_ptr<Resource> &>(&TimersEditorPanel::DataChangedHandler);
    if (!panelHeader) {
        panelHeader = new TimerPanelHeader;
        connect(panelHeader, &TimerPanelHeader::DataChanged, this, changed);
        AddPane(panelHeader, 0, kTimerPaneLocks);
    }
    if (!panelTime) {
        panelTime = new TimerPanelTime;
        connect(panelTime, &TimerPanelTime::DataChanged, this, changed);
        panelTime->TestScript = [this](QWidget *pane, const QString &script) {
            return TestScriptHandler(pane, script);
        };
        AddPane(panelTime, panelHeader->height(), kTimerPaneLocks);
    }
    if (!panelDate) {
        panelDate = new TimerPanelDate;
        connect(panelDate, &TimerPanelDate::DataChanged, this, changed);
        AddPane(panelDate, panelHeader->height() + panelTime->height(), kTimerPaneLocks);
    }
}

void TimersEditorPanel::ClearPanes()
{
    mTimer.reset();
    NumberedRecordPage::ClearPanes();
}

void TimersEditorPanel::CopyToPanes(const QVariant &data, bool refresh)
{
    const auto timer = RecordOf(data.value<std::shared_ptr<Resource>>());
    // Only the very object shown is skipped: an equal one in another object is the row's now, and
    // the panes must edit that one.
    if (!timer || (!refresh && timer == mTimer))
        return;
    mTimer = timer;
    NumberedRecordPage::CopyToPanes(QVariant::fromValue(std::shared_ptr<Resource>(timer)), refresh);
}

void TimersEditorPanel::LayoutPanels()
{
    if (!panelHeader || !panelTime || !panelDate)
        return;
    panelTime->move(panelTime->x(), panelHeader->y() + panelHeader->height());
    panelDate->move(panelDate->x(), panelTime->y() + panelTime->height());
}

void TimersEditorPanel::DataChangedHandler(QWidget *, const std::shared_ptr<Resource> &changed)
{
    DataChangedHandler(changed);
}

bool TimersEditorPanel::TestScriptHandler(QWidget *, const QString &script)
{
    return TestScriptHandler(script);
}
