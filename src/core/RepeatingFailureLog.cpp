/*
 * Turns a stream of poll results into one line at the start of a failure, one at each change of
 * kind and one at recovery. Failed and Succeeded share the count and the failing flag, which
 * SetOutput leaves as they are.
 */
#include "core/RepeatingFailureLog.h"

#include <utility>

RepeatingFailureLog::RepeatingFailureLog(QString subject, std::function<void(const QString &)> write)
    : mSubject(std::move(subject)), mWrite(std::move(write))
{
}

void RepeatingFailureLog::SetOutput(QString subject, std::function<void(const QString &)> write)
{
    mSubject = std::move(subject);
    mWrite = std::move(write);
}

void RepeatingFailureLog::Failed(qint64 kind, const QString &line)
{
    // Counted before the early return, so repeats that write no line still show in the final
    // number.
    ++mCount;
    if (mFailing && kind == mKind)
        return;
    mFailing = true;
    mKind = kind;
    if (mWrite)
        mWrite(line);
}

void RepeatingFailureLog::Succeeded()
{
    if (!mFailing)
        return;
    const qint64 count = std::exchange(mCount, 0);
    mFailing = false;
    if (mWrite)
        mWrite(QStringLiteral("%1 answered again after %2 failed attempt%3")
                   .arg(mSubject)
                   .arg(count)
                   .arg(count == 1 ? QString() : QStringLiteral("s")));
}
