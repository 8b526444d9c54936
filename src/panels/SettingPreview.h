#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class DeviceSettings;
class QLabel;
class QVEditorPanel;
class RequestOutcome;
class RequestReply;

// What a settings page shows on the device at once while its user moves a control, before Apply
// stores it in the show: a volume, the display's backlight and fields. Each preview goes with a reply
// of its own. One the device did not take loses nothing, since Apply still stores the value: its
// failure is logged, and told on the page itself, in a line that is hidden until then, at most once a
// visit of the page, never once for each step of a slider. A preview that a later one of the same
// setting took the place of (the device gets the later one) is no failure, nor is an offline
// project's, which is never sent.
class SettingPreview : public QObject {
    Q_OBJECT
public:
    // The line that tells a failure lies on page at where, its edges locked as given
    // (platform::Anchors).
    SettingPreview(QVEditorPanel *page, const QRect &where, int anchors);

    // Sends the preview through issue to the page's device, with a reply made for it, unless the page
    // has no device or an offline project's. what names it in the log ("the volume 40").
    using Issue = std::function<void(DeviceSettings &device, RequestReply *reply)>;
    void Send(const QString &what, const Issue &issue);
    // The page is shown again: what was told before no longer stands, and a failure is told again.
    void NewVisit();
    // What the page tells now; empty when nothing.
    QString Told() const;

    // The line for a preview that ended so.
    static QString FailureText(const RequestOutcome &outcome);

private:
    void Ended(const QString &what, const RequestOutcome &outcome);

    QVEditorPanel *mPage;
    QPointer<QLabel> mNote;
    bool mTold = false;
};
