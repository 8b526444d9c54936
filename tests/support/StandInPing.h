#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the system's ping, first on PATH for as long as it lives: it records each call's
// arguments and answers for the host (its last argument) as the test told it, so nothing leaves the
// machine and a test decides what a host does. Hosts not told anything answer nothing (exit 1).
class StandInPing {
public:
    // What a host does. Gated ones first wait until the test opens the gate, then answer.
    enum class Answer { Reply, Lost, ErrorReport, ReplyButFails, Hang };

    StandInPing();
    ~StandInPing();
    StandInPing(const StandInPing &) = delete;
    StandInPing &operator=(const StandInPing &) = delete;

    bool IsValid() const { return mValid; }
    void Tell(const QString &host, Answer answer, bool gated = false);
    // Lets every gated ping go on.
    void OpenGate();
    // The arguments of each call so far, space-separated, in order.
    QStringList Calls() const;
    // The process id of the last call that hung, known once its call is among Calls(); 0 when none has.
    qint64 HungPid() const;
    // No ping at all on PATH: starting one fails.
    void RemoveFromPath();

private:
    QTemporaryDir mDir;
    QByteArray mSavedPath;
    bool mValid = false;
};
