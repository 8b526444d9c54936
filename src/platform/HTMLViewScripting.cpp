#include <QWebEngineProfile>

#include "base/Logging.h"
#include "platform/HTMLView.h"

namespace platform {

void HTMLView::UsePage(HTMLPage *page)
{
    HTMLPage *old = mPage;
    mPage = page;
    setPage(page);
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        // A page that did not load leaves its view blank: the log says which.
        if (!ok)
            qCWarning(lcPlatform).noquote() << "A page did not load:" << page->url().toString();
        if (DocumentComplete && page == mPage)
            DocumentComplete(page->url().toString());
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [page](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    qCWarning(lcPlatform).noquote() << "The process drawing" << page->url().toString() << "ended,"
                                                    << "status" << int(status) << "exit code" << exitCode;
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
