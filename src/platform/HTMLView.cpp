#include "platform/HTMLView.h"

#include "platform/BlockingCalls.h"

namespace platform {

HTMLPage::HTMLPage(HTMLView *view) : QWebEnginePage(view), mView(view) {}

bool HTMLPage::AcceptNavigation(const QUrl &url)
{
    if (mView->CancelLoad && mView->CancelLoad(url.toString()))
        return false;
    return true;
}

QWebEnginePage *HTMLPage::NewWindowPage()
{
    if (!mView->NewWindow)
        return nullptr;
    HTMLView *target = mView->NewWindow();
    return target ? target->page() : nullptr;
}

bool HTMLPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Frames inside the page are the page's own business; only what replaces the page is asked.
    if (!isMainFrame)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    return AcceptNavigation(url);
}

QWebEnginePage *HTMLPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    return NewWindowPage();
}

void HTMLPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    const BlockingCalls::Scope running;
    QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool HTMLPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    const BlockingCalls::Scope running;
    return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool HTMLPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                QString *result)
{
    const BlockingCalls::Scope running;
    return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

QStringList HTMLPage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                  const QStringList &acceptedMimeTypes)
{
    const BlockingCalls::Scope running;
    return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}

HTMLPage::HTMLPage(HTMLView *view, QWebEngineProfile *profile) : QWebEnginePage(profile, view), mView(view) {}

HTMLView::HTMLView(QWidget *parent) : QWebEngineView(parent), mPage(nullptr)
{
    UsePage(new HTMLPage(this));
}

} // namespace platform

// Compiled here, where the web engine's headers are known.
#include "moc_HTMLView.cpp"
