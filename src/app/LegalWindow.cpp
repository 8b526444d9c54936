/*
 * Shows the notices page in a single window and keeps the view on it. Instance creates the window
 * on demand; closing deletes it, which clears the guarded pointer, so the next call builds a fresh
 * one. The constructor sets the view's callbacks before Event_Open loads the page, so the link
 * filter is in place from the first load.
 */
#include "app/LegalWindow.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

#include "base/Text.h"
#include "core/FileExtensions.h"
#include "core/StringExtensions.h"
#include "platform/HTMLView.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Ui.h"

namespace {
QPointer<LegalWindow> gLegalWindow;
const QString kNotices = QStringLiteral("LegalNotices.html");
} // namespace

LegalWindow::LegalWindow() : mView(new platform::HTMLView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Legal Notices"));
    setMinimumSize(64, 64);
    resize(640, 560);
    setCentralWidget(mView);
    mView->CancelLoad = [this](const QString &url) { return HTMLView_CancelLoad(url, this); };
    // A request for a new window is answered with this same view, so no second window is made for
    // it.
    mView->NewWindow = [this] { return mView; };
    setMenuBar(platform::MenuModel::Shared().BuildMenuBar(this));
    platform::MenuDispatcher::Register(this, QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    Event_Open();
}

LegalWindow *LegalWindow::Instance()
{
    if (!gLegalWindow) {
        gLegalWindow = new LegalWindow;
        gLegalWindow->show();
    }
    return gLegalWindow;
}

bool LegalWindow::Exists()
{
    return gLegalWindow;
}

QString LegalWindow::NoticesFile()
{
    const QString folder = FileExtensions::GetResourcesFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(kNotices);
}

void LegalWindow::Event_Open()
{
    // Without a resources folder nothing is loaded, yet the window still opens.
    const QString file = NoticesFile();
    if (!file.isEmpty())
        mView->LoadFile(file);
}

bool LegalWindow::HTMLView_CancelLoad(const QString &url, QWidget *over)
{
    if (platform::SameText(StringExtensions::PathLeaf(url), kNotices))
        return false;
    platform::Ui::Current().OpenUrl(QUrl(url), over);
    return true;
}

bool LegalWindow::FileClose_Action()
{
    close();
    return true;
}
