/*
 * Fills a two-column table with the device's variables by polling. Activation starts the poller
 * and registers for status changes; the poller calls back to send a request, and its outcome goes
 * either to the failure log or to the table, which is rebuilt whole. A changed seed in a status
 * record brings the next poll forward. Deactivation undoes all this through links to the device
 * objects kept at activation.
 */
#include "live/VariableViewPanel.h"

#include <QLabel>
#include <QLoggingCategory>

#include "device/DeviceCommands.h"
#include "device/DeviceRequestQueue.h"
#include "device/DeviceStatus.h"
#include "device/RequestReply.h"
#include "device/SystemStatus.h"
#include "device/VariableValues.h"
#include "panels/StaleMark.h"
#include "platform/Anchors.h"
#include "platform/ListBox.h"
#include "platform/ProgressWheel.h"

Q_LOGGING_CATEGORY(lcVariableView, "brevant.live.variables")

LivePollPeriods &VariableViewPanel::PollPeriods()
{
    // One object serves the whole process, and activation reads it again, so a changed period
    // reaches an existing view when it is next activated.
    static LivePollPeriods periods{0, 5000, 5000};
    return periods;
}

VariableViewPanel::VariableViewPanel(QWidget *parent)
    : QVEditorPanel(parent), mPoller([this] { return RequestVariables(); }, this)
{
    using platform::Anchors;
    resize(620, 430);
    setFocusPolicy(Qt::NoFocus);
    mPoller.SetPeriods(PollPeriods());

    LoadIndicator = new platform::ProgressWheel(this);
    LoadIndicator->setGeometry(592, 12, 16, 16);
    Anchors::Lock(LoadIndicator, Anchors::Right | Anchors::Top);
    LoadIndicator->hide();

    VariableTable = new platform::ListBox(this);
    VariableTable->setObjectName(QStringLiteral("VariableTable"));
    VariableTable->setGeometry(12, 31, 596, 387);
    Anchors::Lock(VariableTable, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    VariableTable->SetColumnCount(2);
    VariableTable->SetHasHeading(true);
    VariableTable->SetHeading(0, QStringLiteral("Variable"));
    VariableTable->SetHeading(1, QStringLiteral("Value"));
    VariableTable->SetColumnWidths(QStringLiteral("33%"));
    VariableTable->ColumnsResizable = true;
    VariableTable->SetDefaultRowHeight(20);
    VariableTable->SetColumnSortDirection(0, platform::ListBox::SortAscending);
    VariableTable->SetSortedColumn(0);
    // The heading strip takes no press: the sorting stays by name.
    VariableTable->MouseDown = [](int, int y) { return y <= 16; };

    Label1 = new QLabel(QStringLiteral("User Variables"), this);
    Label1->setGeometry(12, 8, 123, 20);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    // The table keeps the last variables while the polls fail.
    new StaleAreaMark(VariableTable, &mPoller);
    hide();
}

VariableViewPanel::~VariableViewPanel()
{
    // Observer and pending request refer to this view, so both are taken back while its members
    // still exist.
    DeactivatePanel();
}

void VariableViewPanel::ActivatePanel()
{
    DeviceStatus *device = deviceStatus();
    // A second activation ends here, so the observer is not added twice.
    if (!device || mPoller.IsRunning())
        return;
    // -1 stands for no seed seen yet: the first status only records its seed, as the poller asks
    // at activation anyway.
    mLastVariableSeed = -1;
    mPoller.SetPeriods(PollPeriods());
    mPoller.Start();
    mObserved = device;
    mObservedRequests = deviceRequests();
    device->SystemStatusObserverAdd(this, window());
}

void VariableViewPanel::DeactivatePanel()
{
    mPoller.Stop();
    if (DeviceStatus *observed = mObserved.Get())
        observed->SystemStatusObserverRemove(this);
    // Needs the queue link, so it comes before the links are cleared.
    mPoll.Withdraw(mObservedRequests.Get());
    mObserved = nullptr;
    mObservedRequests = nullptr;
}

bool VariableViewPanel::RequestVariables()
{
    DeviceCommands *device = deviceCommands();
    if (!device)
        return false;
    // The wheel stays through failed polls; only a good reply hides it.
    LoadIndicator->show();
    device->RequestVariables(mPoll.Make(this, QStringLiteral("the variables"),
                                        [this](const RequestOutcome &outcome) { TakeVariables(outcome); }));
    return true;
}

void VariableViewPanel::SystemStatusChanged(SystemStatus status, bool isActive)
{
    // Embedded in an editor window it follows changes only while that window edits the active show.
    if (!isActive && parentWidget())
        return;
    // With -1 stored, a seed of 7 is only noted; a later 8 polls at once, and another 8 does
    // nothing. A change skipped above leaves the stored seed old, so it is still noticed once the
    // window is active.
    const int seed = status.resChangeSeed(3);
    if (seed == mLastVariableSeed)
        return;
    if (mLastVariableSeed != -1)
        mPoller.PollNow();
    mLastVariableSeed = seed;
}

void VariableViewPanel::TakeVariables(const RequestOutcome &outcome)
{
    if (!outcome.ok()) {
        const qint64 error = outcome.code();
        mPoller.ReplyFailed(outcome);
        mPoller.LogFailure(QStringLiteral("VariableViewPanel"), error,
                           QStringLiteral("Received error %1 in VariableViewPanel's poll").arg(error),
                           [](const QString &line) { qCInfo(lcVariableView).noquote() << line; });
        return;
    }
    mPoller.ReplyArrived(true);
    PopulateVariableTable(outcome.page());
    LoadIndicator->hide();
}

void VariableViewPanel::PopulateVariableTable(const QByteArray &content)
{
    // Painting is held back until the rows are replaced and sorted, so the emptied table is not
    // drawn in between.
    VariableTable->setUpdatesEnabled(false);
    VariableTable->DeleteAllRows();
    for (const VariableValues::Entry &entry : VariableValues::Read(content))
        VariableTable->AddRow(QStringList{entry.name, entry.value});
    VariableTable->Sort();
    VariableTable->setUpdatesEnabled(true);
}
