#include "app/NavigatorWindow.h"

NavigatorWindow::NavigatorWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Brevant Studio 2"));
    resize(800, 500);
}
