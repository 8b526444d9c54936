#pragma once
#include <QMainWindow>

// The program's main window.
class NavigatorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit NavigatorWindow(QWidget *parent = nullptr);
};
