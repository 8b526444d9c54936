#include <QWebEngineProfile>

#include "platform/HTMLView.h"

namespace platform {

void HTMLView::UsePage(HTMLPage *page)
{
    HTMLPage *old = mPage;
    mPage = page;
    setPage(page);
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool) {
        if (DocumentComplete && page == mPage)
            DocumentComplete(page->url().toString());
    });
    if (old)
        old->deleteLater();
}

void HTMLView::SetUserAgent(const QString &agent)
{
    // The agent text belongs to a profile: a view with its own agent gets a profile of its own,
    // kept in memory and ending with the view.
    if (mPage->profile()->parent() != this) {
        auto *profile = new QWebEngineProfile(this);
        UsePage(new HTMLPage(this, profile));
    }
    mPage->profile()->setHttpUserAgent(agent);
}

QString HTMLView::UserAgent() const
{
    return mPage->profile()->httpUserAgent();
}

void HTMLView::RunJavaScript(const QString &statement)
{
    mPage->runJavaScript(statement);
    emit JavaScriptRun(statement);
}

} // namespace platform
