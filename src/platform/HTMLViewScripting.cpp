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
    // kept in memory. It ends with its page, after it: a profile must outlive every page on it.
    if (mPage->profile()->parent() != mPage) {
        auto *profile = new QWebEngineProfile;
        auto *page = new HTMLPage(this, profile);
        profile->setParent(page);
        UsePage(page);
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
