#pragma once
#include "platform/Ui.h"

namespace platform {

// The Ui of a program that quits because the desktop session or a service manager told it to:
// nobody is there to answer, so nothing is shown or waited for. Every question is declined (Cancel
// where there is one, as over a window that has gone), every chooser cancelled, every menu and drag
// given up, no browser started; what would have been shown is logged. What asks nothing of the
// user (the modifier keys, the trash) goes to the Ui it stands in for.
class DecliningUi : public Ui {
public:
    explicit DecliningUi(Ui &standsFor) : mStandsFor(standsFor) {}

    Ui &StandsFor() const { return mStandsFor; }

    void Beep() override {}
    QString ChooseOpenFile(QWidget *over, const QString &title, const QString &filter, const QString &startFolder,
                           const QString &actionCaption = {}) override;
    QString ChooseSaveFile(QWidget *over, const QString &title, const QString &suggestedName,
                           const QString &startFolder, const QString &prompt = {}) override;
    QString ChooseSaveFileOfType(QWidget *over, const QString &title, const QString &suggestedName,
                                 const FileType &type) override;
    QString ChooseFolder(QWidget *over, const QString &title, const QString &startFolder,
                         FolderChoice choice = FolderChoice::Existing) override;
    std::optional<QColor> ChooseColor(QWidget *over, const QColor &initial, const QString &title) override;
    int PopupMenu(const QStringList &items, const QPoint &globalPosition) override;
    int PopupMenuEntries(const QList<PopupEntry> &entries, const QPoint &globalPosition) override;
    bool StartBrowser(const QUrl &url) override;
    Qt::KeyboardModifiers AsyncModifiers() override { return mStandsFor.AsyncModifiers(); }
    Qt::DropAction Drag(QDrag *drag, Qt::DropActions supported, Qt::DropAction defaultAction) override;
    bool MoveToTrash(const QString &path, QString *placeInTrash) override
    {
        return mStandsFor.MoveToTrash(path, placeInTrash);
    }

protected:
    MessageAnswer RunMessage(const MessageDialog &dialog, QWidget *parent) override;

private:
    Ui &mStandsFor;
};

} // namespace platform
