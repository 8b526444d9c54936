#pragma once
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

namespace platform {

class HTMLView;

// The page of an HTMLView: asks its view before any navigation and for any new window.
class HTMLPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit HTMLPage(HTMLView *view);
    HTMLPage(HTMLView *view, QWebEngineProfile *profile);

    // What a navigation to url does: false when the view's CancelLoad cancels it.
    bool AcceptNavigation(const QUrl &url);
    // The page that shows a new window the page asked for; null refuses it.
    QWebEnginePage *NewWindowPage();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    // A page's own dialogs are the program's messages and choosers, through the same seam.
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;

private:
    HTMLView *mView;
};

// An HTML view with the framework's events: CancelLoad before a URL loads (true cancels it) and
// NewWindow when the page opens a window (the view to show it in; none refuses it).
class HTMLView : public QWebEngineView {
    Q_OBJECT
public:
    explicit HTMLView(QWidget *parent = nullptr);

    std::function<bool(const QString &url)> CancelLoad;
    std::function<HTMLView *()> NewWindow;

    HTMLPage *htmlPage() const { return mPage; }
    void LoadURL(const QString &url) { load(QUrl(url)); }
    void LoadFile(const QString &path) { load(QUrl::fromLocalFile(path)); }

    // The user-agent text of this view alone: the view moves to a profile of its own, so other views
    // keep theirs. Set it before the first load.
    void SetUserAgent(const QString &agent);
    QString UserAgent() const;
    // Runs a statement in the page without waiting for or reading its result.
    void RunJavaScript(const QString &statement);
    // Each document that finished loading, with its URL.
    std::function<void(const QString &url)> DocumentComplete;

signals:
    // Each statement RunJavaScript handed to the page.
    void JavaScriptRun(const QString &statement);

private:
    void UsePage(HTMLPage *page);

    HTMLPage *mPage;
};

} // namespace platform
