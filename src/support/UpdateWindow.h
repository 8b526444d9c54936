#pragma once
#include <QWidget>

class SuperPushButton;
class PictureCanvas;
namespace platform {
class HTMLView;
}

// The update check's result: its message as an HTML page beside the program's icon, and OK. A link
// in the message opens in the user's browser (only web addresses), never inside the view, and the
// view does not scroll with the mouse wheel.
class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    // The one window; a new hidden one when none is open.
    static UpdateWindow *Instance();
    static bool Exists();

    // Replaces the message with body, an HTML fragment.
    void HTML(const QString &body);

    platform::HTMLView *Viewer() const { return mViewer; }
    // The page last put into the view.
    QString PageHTML() const { return mPageHTML; }
    SuperPushButton *OKButton() const { return mOKButton; }
    PictureCanvas *AppIcon() const { return mAppIcon; }
    QWidget *ViewScrollPreventer() const { return mScrollPreventer; }

    // Whether to keep the view from loading url: every location but the window's own page is
    // cancelled, and a web address goes to the browser instead.
    bool Viewer_CancelLoad(const QString &url);
    // How many wheel turns over the message were taken.
    int WheelTurnsTaken() const { return mWheelTurnsTaken; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    UpdateWindow();
    void WatchForWheel(QObject *object);

    platform::HTMLView *mViewer;
    QString mPageHTML;
    // Loads of the window's own page still to come: the view may ask about one during the load
    // call or later.
    int mLoadingPage = 0;
    SuperPushButton *mOKButton;
    PictureCanvas *mAppIcon;
    QWidget *mScrollPreventer;
    int mWheelTurnsTaken = 0;
};
