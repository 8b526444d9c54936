#pragma once
#include <QDialog>
#include <memory>

class Brevant;
class QLabel;
class SuperPushButton;

// The frame the device settings windows share: a window made for one device, which it keeps, with
// a line that names the device and a button that closes it. The settings themselves are each
// window's own.
class DeviceSettingsWindow : public QDialog {
    Q_OBJECT
public:
    DeviceSettingsWindow(std::shared_ptr<Brevant> device, const QString &title, const QString &text,
                         QWidget *parent);

    Brevant *brevant() const { return mBrevant.get(); }
    QLabel *TextLabel() const { return mText; }
    SuperPushButton *CloseButton() const { return mCloseButton; }

private:
    std::shared_ptr<Brevant> mBrevant;
    QLabel *mText = nullptr;
    SuperPushButton *mCloseButton = nullptr;
};
