#include "live/StatusViewPanel.h"

StatusViewPanel::StatusViewPanel(QWidget *parent)
    : QVLiveViewPanel(true, nullptr, 0, parent)
{
}
