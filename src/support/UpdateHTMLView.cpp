#include "support/UpdateHTMLView.h"

// Navigations go through the view; a link that asks for a new window is offered the same way.
class UpdateHTMLPage : public QWebEnginePage {
public:
    UpdateHTMLPage(UpdateHTMLView *view) : QWebEnginePage(view), mView(view) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (mThrowaway)
            return ThrowawayOffer(url);
        return mView->Offer(url, type, isMainFrame);
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        // A throwaway page: its first navigation is the link's address, offered and then dropped.
        auto *page = new UpdateHTMLPage(mView);
        page->mThrowaway = true;
        return page;
    }

private:
    friend class UpdateHTMLView;
    UpdateHTMLView *mView;
    bool mThrowaway = false;
    bool ThrowawayOffer(const QUrl &url)
    {
        deleteLater();
        if (mView->CancelLoad)
            mView->CancelLoad(url);
        return false;
    }
};

UpdateHTMLView::UpdateHTMLView(QWidget *parent) : QWebEngineView(parent)
{
    setPage(new UpdateHTMLPage(this));
    setContextMenuPolicy(Qt::NoContextMenu);
}

void UpdateHTMLView::LoadPage(const QString &html)
{
    mHTML = html;
    // The page's own load may be offered during this call or later; it is counted, not matched by
    // address, so a link to some other data never passes for it.
    ++mOwnLoads;
    setHtml(html, QUrl());
}

bool UpdateHTMLView::Offer(const QUrl &url, QWebEnginePage::NavigationType type, bool mainFrame)
{
    if (mOwnLoads > 0 && mainFrame && type == QWebEnginePage::NavigationTypeTyped) {
        --mOwnLoads;
        return true;
    }
    if (!mainFrame)
        return false;
    if (CancelLoad && CancelLoad(url))
        return false;
    return true;
}
