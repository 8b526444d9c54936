#pragma once
#include <QMainWindow>

namespace platform {
class HTMLView;
}

// The program's legal notices, "LegalNotices.html" from the resources, in an HTML view that keeps
// showing them: every link to another page goes to the browser.
class LegalWindow : public QMainWindow {
    Q_OBJECT
public:
    // The open window, or a new one that loads the notices.
    static LegalWindow *Instance();
    static bool Exists();

    platform::HTMLView *HTMLView() const { return mView; }
    // True (and the URL handed to the browser, told over over if it fails) for any URL whose last
    // component is not the notices' page.
    static bool HTMLView_CancelLoad(const QString &url, QWidget *over = nullptr);
    // The notices' file, empty when there is no resources folder.
    static QString NoticesFile();

private:
    LegalWindow();
    void Event_Open();
    bool FileClose_Action();

    platform::HTMLView *mView;
};
