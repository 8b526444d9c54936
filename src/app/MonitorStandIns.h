#pragma once
#include <QWidget>

// The station-hub traffic monitor: one window, made on first use, visible when made.
class MerrowMonitorWindow : public QWidget {
    Q_OBJECT
public:
    static MerrowMonitorWindow *Instance();
    static bool Exists();

private:
    MerrowMonitorWindow();
};

// The sACN monitor: one window, made on first use, visible when made.
class SACNMonitorWindow : public QWidget {
    Q_OBJECT
public:
    static SACNMonitorWindow *Instance();
    static bool Exists();

private:
    SACNMonitorWindow();
};
