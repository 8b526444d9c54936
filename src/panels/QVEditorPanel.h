#pragma once
#include <QPointer>
#include <QWidget>


class Brevant;

// The base of every editor and view panel: the device object it works with, handed on to its
// child controls, and the activation that starts and stops its live work.
class QVEditorPanel : public QWidget {
    Q_OBJECT
public:
    explicit QVEditorPanel(QWidget *parent = nullptr);

    Brevant *brevant() const;
    // Stores the device and hands it to every child control that takes it, nil included.
    void setBrevant(Brevant *device);

    void ActivatePanel();
    void DeactivatePanel();
    bool IsActive() const { return mActive; }

protected:
    // The panel's own start and stop of its live work.
    virtual void Event_PanelDidBecomeActive() {}
    virtual void Event_PanelDidBecomeInactive() {}

private:
    QPointer<Brevant> mBrevant;
    bool mActive = false;
};
