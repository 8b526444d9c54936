#pragma once
#include <QWidget>

class QVEditorPanel;

// A window of its own around one live panel of a device. It is deleted once closed.
class QVMonitorWindow : public QWidget {
    Q_OBJECT
public:
    // deactivateOnClose: the panel's live work stops as the window closes, before the close
    // handlers of others run.
    QVMonitorWindow(QVEditorPanel *panel, bool deactivateOnClose);
    QVEditorPanel *Panel() const { return mPanel; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVEditorPanel *mPanel;
    bool mDeactivateOnClose;
};
