#pragma once
#include <QtGlobal>

// The numbers a device object hands its listeners and observers. The request and acknowledgement
// types and the HTTP statuses are the devices' own; the program's own conditions are numbered from
// 2001, clear of HTTP statuses, socket error codes and the transport's codes, so that no number means
// two things.
namespace DeviceCodes {

// The request type of an HTTP_ReceiveResponse call.
namespace Request {
inline constexpr qint64 UploadFinished = 0; // the final page of a firmware upload
inline constexpr qint64 Command = 1;
inline constexpr qint64 ButtonValues = 2;
inline constexpr qint64 PlaybackInfo = 3; // also the values of one playback
inline constexpr qint64 CommandContext = 4;
inline constexpr qint64 PlaybackOutput = 5;
inline constexpr qint64 DMXInput = 6;
inline constexpr qint64 SystemStatus = 7;
inline constexpr qint64 RecordStreamInfo = 8;
inline constexpr qint64 UploadProgress = 10; // one progress line of a firmware upload
inline constexpr qint64 TimeInfo = 11;
inline constexpr qint64 SystemLog = 12;
inline constexpr qint64 Variables = 13;
inline constexpr qint64 CPUInfo = 14;
inline constexpr qint64 NetworkInfo = 15;
inline constexpr qint64 SetKeepAlive = 16;
inline constexpr qint64 TimeStatus = 17;
inline constexpr qint64 FadeEngineData = 18;
inline constexpr qint64 CueStackInfo = 19;
inline constexpr qint64 SetStationColor = 20;
inline constexpr qint64 SetAudioVolume = 21;
inline constexpr qint64 SetLCDBacklight = 22;
inline constexpr qint64 SetLCDField = 23;
inline constexpr qint64 ZoneData = 24;
inline constexpr qint64 SetTime = 25; // manual and NTP alike
inline constexpr qint64 SetNet = 26;
inline constexpr qint64 SetVariableScope = 27;
inline constexpr qint64 SMPTEInfo = 28;
inline constexpr qint64 SetSDCard = 29;
inline constexpr qint64 SetPassword = 30;
} // namespace Request

// The acknowledgement type of a FILE_ReceiveACK call.
namespace Ack {
inline constexpr qint64 FolderCreated = 1;
inline constexpr qint64 Deleted = 2;
inline constexpr qint64 Moved = 3;
inline constexpr qint64 Stored = 4;
inline constexpr qint64 Copied = 5;
} // namespace Ack

// FILE_ReceiveError codes an offline project gives: the statuses a controller's WebDAV server answers with.
inline constexpr qint64 Forbidden = 403;
inline constexpr qint64 NotFound = 404;
inline constexpr qint64 MethodNotAllowed = 405; // WebDAV's answer to making a folder that exists
inline constexpr qint64 Conflict = 409;
inline constexpr qint64 PreconditionFailed = 412; // a move or copy that was not to replace what is there
inline constexpr qint64 RangeNotSatisfiable = 416; // a controller's answer to a range after the file's end

// The program's own conditions.
// Every connection of the device's pool was busy for the follow-up step of a request already under way.
inline constexpr qint64 PoolBusy = 2001;
// An HTTP request could not start: the device has no address to send to, or there is nothing to send.
inline constexpr qint64 NotStarted = 2002;
// The offline project's show folder was renamed, moved or deleted under the open window.
inline constexpr qint64 ShowFolderGone = 2003;
// An HTTP request made in an offline project: there is no device to ask.
inline constexpr qint64 NoDevice = 2004;
// A file of this computer that a request was to send is not there.
inline constexpr qint64 LocalFileMissing = 2005;
// A file of this computer that a request was to send is larger than a queued copy takes.
inline constexpr qint64 LocalFileTooLarge = 2006;
// The window's device has been removed: a show file request has nowhere to go.
inline constexpr qint64 DeviceGone = 2007;
// The device refused the request for want of a password, and the user declined to give one: the
// window that asked has told the user once, so its listeners need not.
inline constexpr qint64 PasswordNotGiven = 2008;
// A command waited for a free connection to the device until its time was up, and was not sent: it
// would have reached the device later than the user can expect of it.
inline constexpr qint64 NoConnectionInTime = 2009;
// A record new to the device found a file under its number, one its page did not list (another
// client stored it since the list was read): that file was kept, and the record was not stored.
inline constexpr qint64 NumberTaken = 2010;
// A test line asked for while no window edits the show the device runs: it was not sent.
inline constexpr qint64 NotRunningShow = 2011;
// Asked for by a window that has closed: nothing new goes from it.
inline constexpr qint64 WindowClosed = 2012;
// A setting's value that waited for the one before it to end, and that a later value of the same
// setting took the place of before it went: the device gets the later one.
inline constexpr qint64 Superseded = 2013;
// A file a store was to go over is not whole as the card holds it now (a settings file readable
// only up to an error, a record that ends before all its header announces): stored over, it would
// lose whatever came after that point, so nothing was stored.
inline constexpr qint64 FileNotWhole = 2014;
// A file the page was to store over was changed on the card since the page opened it, and the user
// was not asked yet whether to replace it: nothing was stored.
inline constexpr qint64 ChangedSinceOpened = 2015;
// The largest file of this computer a queued copy takes: far more than any picture or page a
// station shows, and little enough to keep in memory where a file must be read whole.
inline constexpr qint64 kLocalFileMaxBytes = qint64(256) * 1024 * 1024;

} // namespace DeviceCodes
