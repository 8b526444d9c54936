#include "editors/files/DeviceFilesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "panels/QVFileBrowserListBox.h"

DeviceFilesPanel::DeviceFilesPanel(const QString &rootFolder, QWidget *parent)
    : QVEditorPanel(parent), mRootFolder(rootFolder)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *bar = new QHBoxLayout;
    Caption = new QLabel(this);
    NewButton = new QPushButton(QStringLiteral("New"), this);
    DeleteButton = new QPushButton(QStringLiteral("Delete"), this);
    RefreshButton = new QPushButton(QStringLiteral("Refresh"), this);
    bar->addWidget(Caption, 1);
    bar->addWidget(NewButton);
    bar->addWidget(DeleteButton);
    bar->addWidget(RefreshButton);
    layout->addLayout(bar);
    FileList = new QVFileBrowserListBox(this);
    FileList->path = rootFolder;
    layout->addWidget(FileList, 1);

    connect(FileList, qOverload<const QString &>(&QVFileBrowserListBox::UpdateListCaption), Caption,
            &QLabel::setText);
    connect(NewButton, &QPushButton::clicked, FileList, [this] { FileList->DoNew(); });
    connect(DeleteButton, &QPushButton::clicked, FileList, [this] { FileList->DoDelete(); });
    connect(RefreshButton, &QPushButton::clicked, this, &DeviceFilesPanel::Refresh);
}

void DeviceFilesPanel::Event_PanelDidBecomeActive()
{
    // The host fills the panel's links before it is shown; the list sends its requests through them.
    FileList->brevant(brevant());
    FileList->editorWindow(editorWindow());
    Refresh();
}

void DeviceFilesPanel::Refresh()
{
    FileList->DeleteAllRows();
    FileList->RefreshListing(mRootFolder, -1);
}

void DeviceFilesPanel::paintEvent(QPaintEvent *)
{
    // Panels paint opaquely: the page shown before must not show through around the list and buttons.
    QPainter(this).fillRect(rect(), palette().window());
}
