#include "device/StepSequence.h"

#include <exception>

#include "core/Logging.h"

void StepSequence::Step::Done() const
{
    if (mSequence)
        mSequence->End(mTicket, Outcome::Done, {});
}

namespace {
QString Described(const StepSequence::Failure &failure)
{
    return (failure.outcome ? DescribeOutcome(*failure.outcome) : QStringLiteral("a reason of its own")) + ' '
           + failure.path + ' ' + failure.text;
}
} // namespace

void StepSequence::Step::Fail(const RequestOutcome &outcome, const QString &path, const QString &text) const
{
    const Failure failure{outcome, path, text};
    if (mSequence)
        mSequence->End(mTicket, Outcome::Failed, failure);
    else
        qCWarning(lcDevice).noquote() << "a step failed after its run had gone:" << Described(failure);
}

void StepSequence::Step::Fail(qint64 code, const QString &path, const QString &text) const
{
    if (code == 0) {
        const Failure failure{std::nullopt, path, text};
        if (mSequence)
            mSequence->End(mTicket, Outcome::Failed, failure);
        else
            qCWarning(lcDevice).noquote() << "a step failed after its run had gone:" << Described(failure);
        return;
    }
    Fail(RequestOutcome::FromCode({}, code), path, text);
}

void StepSequence::Step::Cancelled() const
{
    if (mSequence)
        mSequence->End(mTicket, Outcome::Cancelled, {});
}

void StepSequence::Step::SetCanceller(std::function<void()> cancel) const
{
    if (!Current())
        return;
    // A cancel asked while the step had no way to be cancelled takes the way it now has.
    if (cancel && mSequence->mCancelAsked) {
        mSequence->mCanceller = nullptr;
        cancel();
        return;
    }
    mSequence->mCanceller = std::move(cancel);
}

bool StepSequence::Step::Current() const
{
    return mSequence && mSequence->mInFlight && mSequence->mTicket == mTicket;
}

bool StepSequence::Step::CancelAsked() const
{
    return mSequence && mSequence->mCancelAsked;
}

StepSequence::StepSequence(QObject *owner) : QObject(owner) {}

StepSequence::~StepSequence() = default;

void StepSequence::Append(const QString &name, Body body)
{
    mSteps.emplace_back(name, std::move(body));
}

void StepSequence::PutNext(std::deque<std::pair<QString, Body>> steps)
{
    mSteps.insert(mSteps.begin(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

void StepSequence::Start()
{
    if (mRunning)
        return;
    mRunning = true;
    mCancelAsked = false;
    Pump();
}

void StepSequence::Cancel()
{
    if (!mRunning || mCancelAsked)
        return;
    mCancelAsked = true;
    if (!mInFlight) {
        // Between two steps: only the loop can be here, and it stops at its next turn.
        if (!mPumping)
            Finish(Outcome::Cancelled, {});
        return;
    }
    if (std::function<void()> cancel = std::exchange(mCanceller, nullptr))
        cancel();
}

// Takes step after step while each ends inside its own body; returns when a step waits for a reply
// or the run has ended. A step that ends later, from a reply, comes back here to take the next.
void StepSequence::Pump()
{
    if (mPumping)
        return;
    QPointer<StepSequence> alive(this);
    mPumping = true;
    while (mRunning && !mInFlight) {
        if (mCancelAsked) {
            mPumping = false;
            Finish(Outcome::Cancelled, {});
            return;
        }
        if (mSteps.empty()) {
            mPumping = false;
            Finish(Outcome::Done, {});
            return;
        }
        auto [name, body] = std::move(mSteps.front());
        mSteps.pop_front();
        mCurrentName = name;
        mInFlight = true;
        mCanceller = nullptr;
        const quint64 ticket = ++mTicket;
        // A body that throws would leave its step under way for ever: its run fails instead.
        std::optional<QString> thrown;
        try {
            body(Step(this, ticket));
        } catch (const std::exception &error) {
            thrown = QString::fromUtf8(error.what());
        } catch (...) {
            thrown = QStringLiteral("an unknown exception");
        }
        if (!alive) {
            if (thrown)
                qCWarning(lcDevice).noquote() << name << "threw after its run had gone:" << *thrown;
            return;
        }
        if (thrown)
            Threw(ticket, *thrown);
    }
    mPumping = false;
}

void StepSequence::Threw(quint64 ticket, const QString &what)
{
    const QString text = mCurrentName + QStringLiteral(" stopped: ") + what;
    if (mInFlight && ticket == mTicket) {
        End(ticket, Outcome::Failed, {std::nullopt, QString(), text});
        return;
    }
    // The step had already ended, and the loop may have gone on to the end of the run.
    qCWarning(lcDevice).noquote() << "after its outcome," << text;
    // Its body threw after it ended: the run stops before the next step, as for a failure.
    Finish(Outcome::Failed, {std::nullopt, QString(), text});
}

void StepSequence::End(quint64 ticket, Outcome outcome, const Failure &failure)
{
    if (!mInFlight || ticket != mTicket) {
        qCWarning(lcDevice).noquote() << "an outcome came for a step that had ended already;"
                                       << (outcome == Outcome::Failed ? "its failure: " + Described(failure) : QString());
        return;
    }
    mInFlight = false;
    mCanceller = nullptr;
    switch (outcome) {
    case Outcome::Done:
        // Inside the loop the loop takes the next step; from a reply this starts it.
        Pump();
        return;
    case Outcome::Failed:
        if (mCancelAsked) {
            // The user asked to stop before this ended: the run ends as cancelled, and the failure
            // of a step nobody waits for any more is only logged.
            qCWarning(lcDevice).noquote() << "while cancelling," << mCurrentName << "failed:" << Described(failure);
            Finish(Outcome::Cancelled, {});
            return;
        }
        Finish(Outcome::Failed, failure);
        return;
    case Outcome::Cancelled:
        Finish(Outcome::Cancelled, {});
        return;
    }
}

void StepSequence::Finish(Outcome outcome, const Failure &failure)
{
    if (!mRunning)
        return;
    mRunning = false;
    if (outcome != Outcome::Done)
        mSteps.clear();
    // A step that ends inside its body leaves the loop to notice the end: it does not run again.
    switch (outcome) {
    case Outcome::Done:
        if (done)
            done();
        break;
    case Outcome::Failed:
        qCWarning(lcDevice).noquote() << mCurrentName << "failed:" << Described(failure);
        if (failed)
            failed(failure);
        break;
    case Outcome::Cancelled:
        if (cancelled)
            cancelled();
        break;
    }
}
