/*
 * Edits the name and the mode of one playback in the page's config tree. The panel's data, a
 * zero-based index, gives the path for reading and writing, so it has to be set before the fields
 * are filled or changed. Each edit is tried as a LibConfig::Change and marks the page touched only
 * if the commit succeeds. Applying the page is left until the panel becomes inactive.
 */
#include "editors/dmx/DMXPlaybackEditorPanel.h"

#include <QLabel>

#include "controls/Labels.h"
#include "controls/SuperPopupMenu.h"
#include "controls/SuperSeparator.h"
#include "controls/SuperTextField.h"
#include "editors/dmx/DMXSubPanel.h"
#include "platform/Anchors.h"
#include "platform/Openable.h"

namespace {

using platform::Anchors;

} // namespace

DMXPlaybackEditorPanel::DMXPlaybackEditorPanel(QWidget *parent) : QVEditorPanel(parent)
{
    setObjectName(QStringLiteral("DMXPlaybackEditorPanel"));
    resize(420, 158);
    Label1 = MakeLabel(
        this, QStringLiteral("Name:"),
        {.name = QStringLiteral("Label1"), .frame = QRect(36, 86, 92, 20), .locks = Anchors::Left | Anchors::Top});
    NameField = new SuperTextField(this);
    NameField->setObjectName(QStringLiteral("NameField"));
    NameField->setGeometry(140, 85, 268, 22);
    Anchors::Lock(NameField, Anchors::Left | Anchors::Top | Anchors::Right);
    Label2 = MakeLabel(this, QStringLiteral("Properties"),
                       {.name = QStringLiteral("Label2"),
                        .frame = QRect(12, 54, 84, 20),
                        .locks = Anchors::Left | Anchors::Top,
                        .bold = true});
    Label3 = MakeLabel(
        this, QStringLiteral("Default Mode:"),
        {.name = QStringLiteral("Label3"), .frame = QRect(36, 118, 92, 20), .locks = Anchors::Left | Anchors::Top});
    ModePopup = new SuperPopupMenu(this);
    ModePopup->setObjectName(QStringLiteral("ModePopup"));
    ModePopup->setGeometry(140, 118, 128, 20);
    // Each row is an id, a bar and a text, and rows are split by a carriage return. The id is what
    // gets stored, not the row's position: Mask is the fifth row and stores 5, as there is no row
    // for 4.
    ModePopup->itemList = QStringLiteral("0|Merge\r1|Override\r2|Scale\r3|Pin\r5|Mask");
    ModePopup->BuildMenu(ModePopup->itemList);
    TitleLabel = MakeLabel(this, QStringLiteral("Playback"),
                           {.name = QStringLiteral("TitleLabel"),
                            .frame = QRect(12, 8, 396, 20),
                            .locks = Anchors::Left | Anchors::Top,
                            .bold = true});
    QFont title = TitleLabel->font();
    title.setPixelSize(14);
    TitleLabel->setFont(title);
    Anchors::Lock(TitleLabel, Anchors::Left | Anchors::Top | Anchors::Right);
    auto *separator = new SuperSeparator(this);
    separator->setObjectName(QStringLiteral("SuperSeparator1"));
    separator->setGeometry(12, 40, 396, 2);
    Anchors::Lock(separator, Anchors::Left | Anchors::Top | Anchors::Right);

    // Menus build their rows when they open: open them now, so that what is selected next stays.
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (auto *openable = dynamic_cast<platform::Openable *>(control))
            openable->OpenControl();
    // Connected only after the menu has been opened and built, so that nothing it signals
    // meanwhile is taken for an edit.
    connect(NameField, &SuperTextField::TextChange, this, &DMXPlaybackEditorPanel::NameField_TextChange);
    connect(ModePopup, &SuperPopupMenu::UserChanged, this, &DMXPlaybackEditorPanel::ModePopup_UserChanged);
    hide();
}

QString DMXPlaybackEditorPanel::propertyPath() const
{
    // Ends in a comma so that a key can be put right after it: data of 2 and "name" give
    // "dmx,playbacks,2,name". Data that is not a number reads as 0, the first playback.
    return QStringLiteral("dmx,playbacks,%1,").arg(data.toLongLong());
}

void DMXPlaybackEditorPanel::CopyToFields(const QVariant &, bool)
{
    LibConfig::Config *tree = DMXSubPanel::Tree(this);
    // Without a tree the fields keep what they show.
    if (!tree)
        return;
    // The title counts from 1, as the page's list does: index 2 is "Playback 3".
    TitleLabel->setText(QStringLiteral("Playback %1").arg(data.toLongLong() + 1));
    // Quietly, because a text change signalled from here would run NameField_TextChange and touch
    // the page without any edit by the user. A playback without a name shows an empty field.
    NameField->SetTextQuietly(tree->GetStringValue(propertyPath() + QStringLiteral("name"), {}));
    DMXSubPanel::ShowStoredChoice(ModePopup, *tree, propertyPath() + QStringLiteral("mode"));
}

void DMXPlaybackEditorPanel::NameField_TextChange()
{
    LibConfig::Config *tree = DMXSubPanel::Tree(this);
    if (!tree)
        return;
    // A refused name keeps the page's tree as it was; the field keeps what the user typed.
    LibConfig::Change change(*tree);
    const QString key = propertyPath() + QStringLiteral("name");
    // The result of the write is handed over with its key, so that the commit can judge it.
    change.Took(change.tree().SetStringValue(key, NameField->Text()), key);
    // Only an accepted name touches the page. The page's list is not rebuilt here; it shows the
    // new name once BuildSourceList runs, as it does on Apply.
    if (DMXSubPanel::Commit(this, change))
        DMXSubPanel::Touch(this);
}

// Works as the name does, but shows the fields again at the end whether or not the commit
// succeeded. That fills in the stored name as well, so a refused text still standing in the name
// field gives way to it.
void DMXPlaybackEditorPanel::ModePopup_UserChanged()
{
    LibConfig::Config *tree = DMXSubPanel::Tree(this);
    if (!tree)
        return;
    LibConfig::Change change(*tree);
    const QString key = propertyPath() + QStringLiteral("mode");
    change.Took(change.tree().SetIntValue(key, ModePopup->itemIndex()), key);
    if (DMXSubPanel::Commit(this, change))
        DMXSubPanel::Touch(this);
    // The menu shows what the tree holds, the refused mode not.
    CopyToFields({}, false);
}

void DMXPlaybackEditorPanel::Event_PanelWillBecomeInactive()
{
    // The edits are in the page's tree by now, so nothing has to be collected from the fields
    // first.
    DMXSubPanel::ApplyPageIfTouched(this);
}
