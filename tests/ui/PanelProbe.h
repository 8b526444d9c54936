/*
 * Records what panel hosts tell their children, so tests can compare exact event sequences. The
 * probes override the event hooks and append lines, prefixed with their name, to a list the test
 * owns; that list must outlive them. A test steers a panel probe through its public fields, which
 * decide the answer to suspension and can run code on activation.
 */
#pragma once
#include <QPointer>
#include <QStringList>
#include <functional>

#include "app/EditorWindow.h"
#include "device/Brevant.h"
#include "panels/QVCanvas.h"
#include "panels/QVController.h"
#include "panels/QVEditorPanel.h"

// A panel that writes every event it is told, and whether it was hidden at that moment, to a log
// shared with the other probes of a test.
class ProbePanel : public QVEditorPanel {
public:
    ProbePanel(QString name, QStringList *log, QWidget *parent = nullptr)
        : QVEditorPanel(parent), mName(std::move(name)), mLog(log)
    {
    }

    bool answerSuspend = false;
    bool answersSuspend = false; // false: the event is left unhandled
    std::function<void()> onActive;
    QList<QVariant> shownData;

    void CopyToFields(const QVariant &data, bool refresh) override
    {
        shownData.append(data);
        Write(QStringLiteral("CopyToFields(%1,%2)").arg(data.toString(), refresh ? "true" : "false"));
    }
    void CopyFromFields(const QVariant &data) override { Write("CopyFromFields(" + data.toString() + ")"); }

protected:
    void Event_Open() override { Write("Open"); }
    void Event_PanelDidBecomeActive() override
    {
        // Written before the callback runs, so the line is there even when onActive throws.
        Write("Active");
        if (onActive)
            onActive();
    }
    void Event_PanelDidResume() override { Write("Resume"); }
    void Event_PanelWillBecomeInactive() override { Write("Inactive"); }
    // Both flags must be true for the panel to be suspended; either one false reads as a decline.
    bool Event_PanelWillBeSuspended() override
    {
        Write("WillSuspend");
        return answersSuspend && answerSuspend;
    }
    void Event_TouchedChanged(bool value) override
    {
        Write(QStringLiteral("Touched(%1)").arg(value ? "true" : "false"));
        QVEditorPanel::Event_TouchedChanged(value);
    }
    // A line with true and hidden=yes shows that the event came before the widget was shown.
    void Event_VisibilityChanged(bool visible) override
    {
        Write(QStringLiteral("Visibility(%1) hidden=%2").arg(visible ? "true" : "false", isHidden() ? "yes" : "no"));
    }

private:
    // A probe made with a null log works but writes nothing.
    void Write(const QString &line)
    {
        if (mLog)
            mLog->append(mName + ": " + line);
    }
    QString mName;
    QStringList *mLog;
};

// A canvas child that writes its visibility events, and whether it was hidden then.
class ProbeCanvas : public QVCanvas {
public:
    // The log must not be null here: unlike the panel probe, this one appends without a check.
    ProbeCanvas(QString name, QStringList *log, QWidget *parent) : QVCanvas(parent), mName(std::move(name)), mLog(log)
    {
    }

protected:
    void Event_VisibilityChanged(bool visible) override
    {
        mLog->append(mName + QStringLiteral(": Visibility(%1) hidden=%2")
                                 .arg(visible ? "true" : "false", isHidden() ? "yes" : "no"));
    }
    QString mName;
    QStringList *mLog;
};

// A canvas that also takes its links through the controller interface.
class ProbeCanvasController : public ProbeCanvas, public QVController {
public:
    using ProbeCanvas::ProbeCanvas;
    DeviceStatus *deviceStatus() const override { return mDevice; }
    void device(const PageDevice &device) override
    {
        // The method hides the inherited field of the same name, hence the qualifier. Logging
        // "set" means the field already held the incoming device when the controller was told,
        // which pins the order of the two.
        DeviceStatus *field = ProbeCanvas::device.deviceStatus();
        mLog->append(mName + QStringLiteral(": controller device, field was %1")
                                 .arg(field == device.deviceStatus() ? "set" : "other"));
        mDevice = device.deviceStatus();
    }
    ShowFileRequests *fileRequests() const override { return mFiles; }
    void fileRequests(ShowFileRequests *files) override
    {
        mLog->append(mName + ": controller files");
        mFiles = files;
    }

private:
    DeviceStatus *mDevice = nullptr;
    ShowFileRequests *mFiles = nullptr;
};
