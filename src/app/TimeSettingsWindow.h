#pragma once
#include "app/DeviceSettingsWindow.h"
#include "device/QVHTTPListener.h"

// The date and time settings of a device; asks the device for them as soon as it is made.
class TimeSettingsWindow : public DeviceSettingsWindow, public QVHTTPListener {
    Q_OBJECT
public:
    explicit TimeSettingsWindow(const std::shared_ptr<Brevant> &device, QWidget *parent = nullptr);

    void HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &userData,
                              qint64 errorCode) override;
};
