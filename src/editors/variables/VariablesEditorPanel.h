#pragma once
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/Logging.h"
#include "core/RepeatingFailureLog.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/SystemStatusObserver.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/DeviceLink.h"
#include "panels/LivePoller.h"
#include "panels/QVConfigEditorPanel.h"

class ListControlFillerBar;
class QLabel;
class StaleColumnMark;
class SuperListBox;
class SuperPushButton;
class SuperSpriteButton;
namespace platform {
class Canvas;
class Graphics;
}

// The Variables page: the show's /variables.cfg as a list of names with a default value and a
// non-volatile flag, edited in place. Changes of the device's live variables (a new current value, a
// rename, a deletion) go to the device at once; Apply, and leaving the page with edits, tells the
// device which variables are volatile and stores the file. While the page's window edits the show the
// device runs, a third column shows each variable's value on the device, polled.
//
// Row model: column 0 holds the name and, as its tag, the name the device last reported it under;
// columns 1 and 2 the default and the current value, with the tag -1 when there is none (drawn as
// "(none)"); column 3 the non-volatile check box. Row tag 1 marks a row the poll added for a
// variable the file lacks, until the user edits it.
class VariablesEditorPanel : public QVConfigEditorPanel,
                             public ApplyRevertDelegate,
                             public SystemStatusObserver {
    Q_OBJECT
public:
    static constexpr int kNameColumn = 0;
    static constexpr int kDefaultColumn = 1;
    static constexpr int kCurrentColumn = 2;
    static constexpr int kNonVolatileColumn = 3;
    static constexpr int kNoneMarker = -1;
    static constexpr int kLiveOnlyRow = 1;
    // The device's change counter of the variables.
    static constexpr int kVariableSeedIndex = 3;

    // The poll's periods: the first request after activation or showing the column, the next a
    // second after a good reply, else two seconds after the last request.
    static constexpr LivePollPeriods kPollPeriods{1, 1000, 2000};
    // The periods new pages take; tests shorten them.
    static LivePollPeriods &Periods();

    explicit VariablesEditorPanel(QWidget *parent = nullptr);
    ~VariablesEditorPanel() override;

    SuperPushButton *ApplyButton = nullptr;
    QLabel *TitleLabel = nullptr;
    SuperPushButton *RevertButton = nullptr;
    SuperListBox *List = nullptr;
    ListControlFillerBar *ListCaption = nullptr;
    SuperSpriteButton *SettingsButton = nullptr;
    SuperSpriteButton *NewButton = nullptr;
    SuperSpriteButton *DeleteButton = nullptr;

    // The cell whose in-place editor is open (-1 when none), and the cell last clicked or opened.
    int mEditingColumn = -1;
    int mEditingRow = -1;
    // The live poll; runs while the page is active.
    LivePoller &Poller() { return mPoller; }

    bool LiveColumnVisible() const;
    // Whether the page may be edited: the file has arrived, or is known to be missing.
    bool editable() const { return mLoadState == LoadState::Loaded || mLoadState == LoadState::Missing; }

    void CopyToFields(const QVariant &data, bool refresh) override;
    void CopyFromFields(const QVariant &data) override;
    void DoApply() override;
    void DoRevert() override {}
    // An edit still open in a cell is ended as Enter ends it, then the rows are stored as Apply
    // stores them.
    void StorePendingEdits() override;
    // A file that holds what the page does not write (another setting, a volatile variable without
    // a value) marks the page changed as it loads: that alone is no edit of the user's.
    bool HasPendingEdits() const override;
    void FileNotRead(const RequestOutcome &outcome, const QString &filePath) override;
    // The answer to the poll of the variables' values.
    void TakeVariables(const RequestOutcome &outcome);
    void SystemStatusChanged(SystemStatus status, bool isActive) override;

    // Rebuilds the file's tree from the rows and works out whether it differs from what was loaded:
    // another file, letter case and the order of the variables aside, or the variables of another
    // name, value or scope, letter case counted (the page's own way of writing a key or a Boolean,
    // and its order by name, are no change).
    void Update();

    // In-place editing.
    void ListboxEditCell(int row, int column, bool resort);
    bool ListboxKeyDownHandler(const QString &key);
    bool ValidateCell(int row, int column) const;
    // True when name is not empty and no row but row holds it, whatever the case.
    bool ValidateName(const QString &name, int row) const;
    void DoNewVariable();
    void DeleteSelectedRows();

    // Live values.
    void ShowLiveColumn(bool visible);
    void StartPolling();
    void StopPolling();
    void PopulateLiveValues(const QByteArray &content);
    int RowForVariable(const QString &name) const;

    // The commands that change the device's live variables.
    static QString SetCommand(const QString &name, const QString &value);
    static QString RenameCommand(const QString &name, const QString &value, const QString &oldName);
    static QString ClearCommand(const QString &name);

protected:
    // The rows are rebuilt from config only when it holds the file as read or laid over: config
    // itself is rebuilt from the rows. With edits laid over, every difference is the user's.
    void FillFields(bool withEdits) override;
    // The device is told which variables keep their values, the variables stored named.
    BeforeStore StoreCompanion() override;
    void Event_PanelWillBecomeInactive() override;
    void Event_TouchedChanged(bool value) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class LoadState { Loading, Loaded, Missing, Failed };

    void PanelDidBecomeActive_Variables();
    void List_CellAction(int row, int column);
    void List_DoubleClick();
    void List_UserChanged();
    bool List_CellTextPaint(platform::Graphics &g, int row, int column);
    // Ends an open in-place edit as Enter would.
    void CommitOpenEditor();
    // Sends one command line; a quote or a line break in it would make the device read other commands.
    void SendVariableCommand(const QString &command, const QStringList &parts);
    bool IsNone(int row, int column) const;
    // Leaves the device's status reports and the poll.
    void StopWatching();
    bool RefuseUntilLoaded();

    LoadState mLoadState = LoadState::Loading;
    // The variables' change counter as last seen; -1 when none was seen since the activation.
    int mLastVariableSeed = -1;
    bool mClosed = false;
    // The list is rebuilt only from a tree just loaded or reverted to: config itself is rebuilt from the
    // rows and lacks what the file does not keep (volatile variables without a value, the device's).
    bool mConfigFresh = false;
    // The values the last Update could not write into config; Apply stores nothing while there are any.
    QStringList mRefusedPaths;
    // What the rows hold, as Apply would store and name it: the file's text and each row's name and
    // scope, but for rows only the live poll added.
    QByteArray RowsForm() const;
    // Each variable of the file as the page reads it, by name: its name, its value and "kept" when
    // non-volatile.
    static QList<QStringList> VariablesOf(const LibConfig::Config &file);
    // The file's text with its variables by name, as the page lists them: that order alone is no change.
    static QString FileByName(const LibConfig::Config &file);
    // The page was changed by its last load (or Revert) alone, the rows then as RowsForm gave them;
    // an Apply since makes every difference the user's.
    bool mChangedByLoad = false;
    QByteArray mRowsAsRead;
    // The Current Value column's poll, and its mark while the device does not confirm the values.
    bool SendPoll();
    LivePoller mPoller{[this] { return SendPoll(); }, this};
    // The poll under way: taken back when the polling stops.
    QPointer<RequestReply> mPollReply;
    StaleColumnMark *mLiveMark = nullptr;
    // The page polls every second or faster: its failures are logged as they start and end.
    RepeatingFailureLog mPollErrors{QStringLiteral("VariablesEditorPanel's poll"),
                                    [](const QString &line) { qCInfo(lcUi).noquote() << line; }};
    // The device whose status reports this page hears, to leave it even once the page lost it.
    DeviceLink mObserved;
    // Marks the cell an editor moves to, to find its row again after the sort that leaving a name makes.
    qint64 mEditTargetSerial = 0;

    platform::Canvas *IconCanvas = nullptr;
    int mLastColumn = 0;
    int mLastRow = 0;
};
