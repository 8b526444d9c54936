/*
 * Connects a web page's requests to the program: navigation and new windows go to the view's
 * CancelLoad and NewWindow callbacks, while script messages and most file choices go to the
 * current Ui. The prompt and the choice of several files run dialogs of their own through
 * BlockingCalls. A refusal is handed back to the engine as false, a null page or an empty list.
 */
#include "platform/HTMLView.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QStandardPaths>

#include "platform/BlockingCalls.h"
#include "platform/Ui.h"

namespace platform {

HTMLPage::HTMLPage(HTMLView *view) : QWebEnginePage(view), mView(view) {}

bool HTMLPage::AcceptNavigation(const QUrl &url)
{
    // The callback returns true to stop the load; with none set, the address is accepted.
    if (mView->CancelLoad && mView->CancelLoad(url.toString()))
        return false;
    return true;
}

QWebEnginePage *HTMLPage::NewWindowPage()
{
    // A null page tells the engine that no window is opened, both when there is no callback and
    // when it returns no view.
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

namespace {
MessageDialog PageMessage(const QString &kind, const QUrl &page, const QString &text)
{
    MessageDialog dialog;
    // Callers pass the page's own url() and not the address the engine hands them, so the title
    // names the page the view shows even when a frame's script asks.
    dialog.title = QStringLiteral("JavaScript %1 - %2").arg(kind, page.toString());
    dialog.message = text;
    return dialog;
}
} // namespace

void HTMLPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    Ui::Current().ShowMessage(PageMessage(QStringLiteral("Alert"), url(), msg), mView);
}

bool HTMLPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    MessageDialog dialog = PageMessage(QStringLiteral("Confirm"), url(), msg);
    // The cancel text gives the user a second answer. It also makes DecliningUi return Cancel, so
    // the script gets false when nobody is asked.
    dialog.cancelText = QStringLiteral("Cancel");
    return Ui::Current().ShowMessage(dialog, mView) == MessageAnswer::Action;
}

bool HTMLPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &defaultValue, QString *result)
{
    const BlockingCalls::Made<QInputDialog> dialog(mView);
    dialog->setWindowTitle(QStringLiteral("JavaScript Prompt - %1").arg(url().toString()));
    dialog->setLabelText(msg);
    // The page's text as it is, "&" and "<b>" included.
    for (QLabel *label : dialog->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    dialog->setTextValue(defaultValue);
    // The dialog is tested again after Exec because it can go away while that call is running;
    // this counts as declined, and its text must not be read.
    if (BlockingCalls::Exec(dialog.get()) != QDialog::Accepted || !dialog)
        return false;
    if (result)
        *result = dialog->textValue();
    // An accepted prompt returns true even when its text is empty, which keeps it apart from a
    // cancelled one.
    return true;
}

QStringList HTMLPage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles, const QStringList &)
{
    QString chosen;
    switch (mode) {
    case FileSelectOpen:
        // value(0) yields an empty string for an empty list, where at(0) would be out of range.
        chosen = Ui::Current().ChooseOpenFile(mView, QString(), QString(), oldFiles.value(0));
        break;
    case FileSelectUploadFolder:
        chosen = Ui::Current().ChooseFolder(mView, QStringLiteral("Select folder to upload"), QString());
        break;
    case FileSelectSave:
        chosen = Ui::Current().ChooseSaveFile(
            mView, QString(), oldFiles.value(0), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        break;
    case FileSelectOpenMultiple: {
        // ChooseOpenFile returns a single path, so a choice of several files needs its own dialog.
        const BlockingCalls::Made<QFileDialog> dialog(mView);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        if (BlockingCalls::Exec(dialog.get()) != QDialog::Accepted || !dialog)
            return {};
        return dialog->selectedFiles();
    }
    }
    // An empty path means nothing was chosen and becomes an empty list, not a list holding one
    // empty name.
    return chosen.isEmpty() ? QStringList() : QStringList{chosen};
}

HTMLPage::HTMLPage(HTMLView *view, QWebEngineProfile *profile) : QWebEnginePage(profile, view), mView(view) {}

HTMLView::HTMLView(QWidget *parent) : QWebEngineView(parent), mPage(nullptr)
{
    // The view is the page's parent, so the page is deleted with it and mView does not outlive its
    // target.
    UsePage(new HTMLPage(this));
}

} // namespace platform

// Compiled here, where the web engine's headers are known.
#include "moc_HTMLView.cpp"
