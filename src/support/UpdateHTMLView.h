#pragma once
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

// The HTML view of the update result: every location the page is about to load is offered to
// CancelLoad first, and a load it cancels never happens in the view.
class UpdateHTMLView : public QWebEngineView {
    Q_OBJECT
public:
    explicit UpdateHTMLView(QWidget *parent = nullptr);

    // Loads a page from text; its own load is never offered to CancelLoad.
    void LoadPage(const QString &html);

    // True: the load does not happen.
    std::function<bool(const QUrl &url)> CancelLoad;

    // The text of the page last loaded.
    QString PageHTML() const { return mHTML; }

private:
    friend class UpdateHTMLPage;
    bool Offer(const QUrl &url, QWebEnginePage::NavigationType type, bool mainFrame);

    QString mHTML;
    int mOwnLoads = 0;
};
