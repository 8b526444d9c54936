#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

// Logs a failure that repeats at every poll once when it starts and once when it ends, so that a
// view polling twenty times a second writes two lines for a device that fails for ten minutes, not
// thousands. A failure of another kind (another error code, say) is logged as it begins.
class RepeatingFailureLog {
public:
    // write takes each line, for the log the caller would have written to; subject names the poll
    // in the line that says the failures ended.
    RepeatingFailureLog(QString subject, std::function<void(const QString &)> write);

    // One failed attempt: line is written when the failures start or change kind.
    void Failed(qint64 kind, const QString &line);
    // One good attempt: after failures, a line says they ended and how many there were.
    void Succeeded();

    // Where the lines go from now on, for a log whose owner learns them late.
    void SetOutput(QString subject, std::function<void(const QString &)> write);

    bool IsFailing() const { return mFailing; }
    // Failed attempts since the last good one.
    qint64 FailedCount() const { return mCount; }

private:
    QString mSubject;
    std::function<void(const QString &)> mWrite;
    bool mFailing = false;
    qint64 mKind = 0;
    qint64 mCount = 0;
};
