#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// The small window that shows a caption and how far a run of file operations has got. It is
// application-modal yet shown without waiting, so the run goes on under it; closing it by its box
// deletes it and leaves the run going.
class FileQueueProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit FileQueueProgressWindow(QWidget *parent = nullptr);

    QLabel *TitleLabel = nullptr;
    QProgressBar *Progress = nullptr;
};
