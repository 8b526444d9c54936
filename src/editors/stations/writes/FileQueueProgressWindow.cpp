#include "editors/stations/writes/FileQueueProgressWindow.h"

#include <QLabel>
#include <QProgressBar>

FileQueueProgressWindow::FileQueueProgressWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setObjectName(QStringLiteral("FileQueueProgressWindow"));
    setWindowTitle(QStringLiteral("File Progress"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(500, 92);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    TitleLabel = new QLabel(QStringLiteral("Please wait..."), this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setGeometry(20, 20, 460, 20);
    TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TitleLabel->setTextInteractionFlags(Qt::NoTextInteraction);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(20, 52, 460, 20);
    Progress->setRange(0, 100);
    Progress->setValue(0);
}
