#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "model/Range.h"

class QObject;
class RequestOutcome;
class ShowFileRequests;

// One file of the show read as the device holds it, byte for byte: before something new is stored
// under a name its page did not list (only the device's word that nothing is there lets it go), and
// after a store whose outcome is unknown.
namespace FileOnDevice {

// ended runs once, from the event loop, while owner lives: with the file's bytes (an answered
// outcome), or with how the read failed. Without requests the read is not sent.
void Read(QObject *owner, ShowFileRequests *requests, const QString &path,
          std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended);

// The same read before something is written under path: the device finding no file there is its
// answer, which says nothing of the folders that would hold it.
void Look(QObject *owner, ShowFileRequests *requests, const QString &path,
          std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended);

// The read that begins a store laid over what it finds: the two are one change of the file, which
// reads of it by others wait for (RequestReply::ForReadBeforeChange).
void ReadBeforeChange(QObject *owner, ShowFileRequests *requests, const QString &path,
                      std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended);
// The same by range, for an object stored by range (a cue's file, whose recording lies past it): held
// is what the range of the file holds, fewer bytes where the file ends sooner, none past it. A range
// starts at the file's first byte.
void ReadBeforeChange(QObject *owner, ShowFileRequests *requests, const QString &path, std::optional<Range> range,
                      std::function<void(const RequestOutcome &outcome, const QByteArray &held)> ended);

// The device answered that there is no such file.
bool Absent(const RequestOutcome &outcome);

// Whether bytes are what a write of sent wrote, at rangeStart (-1: the whole file); a write by range
// writes over the file's first bytes, and any after them stay.
bool Holds(const QByteArray &bytes, const QByteArray &sent, qint64 rangeStart);

} // namespace FileOnDevice
