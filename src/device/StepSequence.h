#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

#include "device/RequestOutcome.h"

// Runs the steps of a multi-step transfer one at a time, in order. Each step ends in exactly one
// outcome, told through the handle it is given: done, failed (with the device's error or a reason
// of the caller's own), or cancelled. The next step starts once the one before is done; a step that
// ends inside its own body (an offline project answers within the request) hands over to a loop,
// so a long run never nests one call per step. A failure stops the run and drops the steps still
// waiting; the caller hears of it once, through failed. Cancel stops the run at the next step
// boundary, or at once when the step under way said how to cancel it. The sequence is a child of
// its owner: once either is gone, nothing more runs and a late outcome is only logged. A step whose
// body throws fails the run with the exception's text.
class StepSequence : public QObject {
    Q_OBJECT
public:
    struct Failure {
        // How the failed step's request ended; none for a reason of the caller's own or a step
        // that threw.
        std::optional<RequestOutcome> outcome;
        QString path;
        // What the caller shows the user; may be empty where the outcome says it all.
        QString text;
        // The outcome's integer code, 0 without one.
        qint64 code() const { return outcome ? outcome->legacyCode() : 0; }
    };

    // The handle a step ends through. It may be copied into a reply's handlers; once its step has
    // ended (or the sequence has gone) every call on it does nothing but log.
    class Step {
    public:
        void Done() const;
        void Fail(const RequestOutcome &outcome, const QString &path, const QString &text = QString()) const;
        // A reason of the caller's own (code 0), or a request's outcome by its integer code.
        void Fail(qint64 code, const QString &path, const QString &text = QString()) const;
        void Cancelled() const;
        // How to cancel the step under way at once (stop a retry timer, drop a request whose reply
        // is of no further use); the canceller ends the step, normally through Cancelled. Without
        // one a cancel waits for the step's own outcome; one given after the cancel was asked runs at
        // once. Passing nullptr takes it back.
        void SetCanceller(std::function<void()> cancel) const;
        // Whether this is still the step under way.
        bool Current() const;
        // Whether the owner has asked to cancel the run.
        bool CancelAsked() const;

    private:
        friend class StepSequence;
        Step(StepSequence *sequence, quint64 ticket) : mSequence(sequence), mTicket(ticket) {}
        QPointer<StepSequence> mSequence;
        quint64 mTicket = 0;
    };
    using Body = std::function<void(const Step &step)>;

    explicit StepSequence(QObject *owner);
    ~StepSequence() override;

    // Adds a step after the last; a step added during a run still runs in it. name goes to the log.
    void Append(const QString &name, Body body);
    // Adds steps to run before the ones waiting, in the order given.
    void PutNext(std::deque<std::pair<QString, Body>> steps);
    // Starts the run unless one is under way.
    void Start();
    // Asks the run to stop: at once when the step under way can be cancelled, otherwise when it
    // ends. The run then ends through cancelled, whatever became of that step.
    void Cancel();
    // Drops the steps not yet started; the one under way still ends, and the run with it.
    void DropWaiting() { mSteps.clear(); }

    bool Running() const { return mRunning; }
    bool CancelAsked() const { return mCancelAsked; }
    int Waiting() const { return int(mSteps.size()); }

    // Exactly one of these ends each run, once; none runs after the sequence has gone.
    std::function<void()> done;
    std::function<void(const Failure &failure)> failed;
    std::function<void()> cancelled;

private:
    enum class Outcome { Done, Failed, Cancelled };
    void Pump();
    void Threw(quint64 ticket, const QString &what);
    void End(quint64 ticket, Outcome outcome, const Failure &failure);
    void Finish(Outcome outcome, const Failure &failure);

    std::deque<std::pair<QString, Body>> mSteps;
    QString mCurrentName;
    std::function<void()> mCanceller;
    quint64 mTicket = 0;
    bool mRunning = false;
    bool mInFlight = false;
    bool mPumping = false;
    bool mCancelAsked = false;
};
