#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "core/Logging.h"
#include "core/RepeatingFailureLog.h"
#include "editors/cues/CueStackInfo.h"
#include "panels/LivePoller.h"

class QVEditorPanel;
class QVResourceListBox;
class RequestOutcome;
class RequestReply;
class StaleColumnMark;

// What the device plays of the stack or zone a cue page shows: the poll that asks it, the list's live
// column that shows it (hidden while the device is not there, marked while the device no longer
// confirms it), and the commands that play a row's cue or preset.
class CueStackLive : public QObject {
    Q_OBJECT
public:
    // page lends its device and window; stackName gives the stack (or zone) the page shows now.
    CueStackLive(QVEditorPanel *page, QVResourceListBox *list, bool cueIdiom, std::function<QString()> stackName);

    void Start();
    // Also takes back the poll under way.
    void Stop();
    LivePoller &Poller() { return mPoller; }
    // The answer to the poll.
    void TakeInfo(const RequestOutcome &outcome);
    // What the device said it plays, last.
    const CueStackInfo &Info() const { return mCSI; }

    bool ColumnVisible() const;
    void ShowColumn(bool show);

    void PlayCue(int row, int playback);
    void PlayPreset(int row, int level);

private:
    bool SendPoll();
    void ShowInfo();
    void SendPlayCommand(const std::optional<QString> &command, const QString &notDone);

    QVEditorPanel *mPage;
    QVResourceListBox *mList;
    const bool mCueIdiom;
    std::function<QString()> mStackName;
    CueStackInfo mCSI;
    // The width entry of the column while it is hidden.
    QString mHiddenWidth;
    LivePoller mPoller{[this] { return SendPoll(); }, this};
    // The poll under way: taken back when the polling stops.
    QPointer<RequestReply> mPollReply;
    StaleColumnMark *mMark = nullptr;
    // The poll asks about twenty times a second: its failures are logged as they start and end.
    RepeatingFailureLog mPollErrors{QStringLiteral("CuesEditorPanel's poll"),
                                    [](const QString &line) { qCInfo(lcUi).noquote() << line; }};
    RepeatingFailureLog mBadReplies{QStringLiteral("CuesEditorPanel's poll"),
                                    [](const QString &line) { qCWarning(lcUi).noquote() << line; }};
};
