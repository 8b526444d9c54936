/*
 * Provides what pages built around a list of records share: header, list buttons, splitter,
 * caption wording, the states of Apply and Revert, duplication and script tests. The building
 * functions work from the page they are given, while the rest use the list and the hooks handed to
 * the constructor. Touched edits are applied through the hooks before the selection moves or a
 * record is duplicated. SetButtons must come before ShowTouched, and KeepSplitterPlace before
 * RestoreSplitterPlace and AttachSplitter, because these use the stored pointers directly.
 */
#include "panels/RecordListController.h"

#include <QLabel>
#include <QWidget>

#include "controls/ListControlFillerBar.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/PreferencesModule.h"
#include "device/DeviceCommands.h"
#include "model/Resource.h"
#include "panels/DeviceCommand.h"
#include "panels/DuplicateWindow.h"
#include "panels/FolderListing.h"
#include "panels/QVResourceListBox.h"
#include "platform/Anchors.h"
#include "platform/Canvas.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Pictures.h"
#include "platform/ProgressWheel.h"
#include "platform/Ui.h"

namespace {

using platform::Anchors;

// Returns the control under its own type, so that a caller can create, place and keep it in one
// expression. The control belongs to the parent it was constructed with.
template <class Control>
Control *Place(Control *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    Anchors::Lock(control, locks);
    return control;
}

SuperSpriteButton *ListButton(QWidget *page, const char *name, const QString &sprite, int left, int top, int locks)
{
    auto *button = Place(new SuperSpriteButton(page), name, left, top, 26, 21, locks);
    button->sprite = platform::Pictures::Named(sprite);
    return button;
}

} // namespace

// The page is also the QObject parent, so the controller is destroyed with it at the latest.
RecordListController::RecordListController(QWidget *page, QVResourceListBox *list, Hooks hooks)
    : QObject(page), mPage(page), mList(list), mHooks(std::move(hooks))
{
}

// ---------------------------------------------------------------- the page's controls

RecordListController::Header RecordListController::MakeHeader(QWidget *page, const QString &icon,
                                                              const QString &title)
{
    Header header;
    header.icon = Place(new platform::Canvas(page), "IconCanvas", 12, 10, 16, 16, Anchors::Left | Anchors::Top);
    header.icon->SetBackdrop(platform::Pictures::Named(icon));
    // The title ends at 36 + 544 = 580, which leaves 12 pixels before the load indicator at 592.
    // Locked on both sides, it takes up the change in width while the indicator keeps to the right
    // edge.
    header.title = Place(new QLabel(title, page), "TitleLabel", 36, 8, 544, 20,
                         Anchors::Left | Anchors::Top | Anchors::Right);
    QFont font = header.title->font();
    font.setPixelSize(14);
    font.setBold(true);
    header.title->setFont(font);
    header.title->setTextInteractionFlags(Qt::NoTextInteraction);
    header.loadIndicator = Place(new platform::ProgressWheel(page), "LoadIndicator", 592, 14, 16, 16,
                                 Anchors::Top | Anchors::Right);
    header.loadIndicator->hide();
    return header;
}

RecordListController::ListButtons RecordListController::MakeListButtons(QWidget *page, int top, int verticalLock)
{
    // The caller chooses the vertical edge the row keeps to. Only the caption is locked on the
    // right as well, so it alone grows with the page.
    const int locks = Anchors::Left | verticalLock;
    ListButtons buttons;
    // The buttons are 26 wide but 25 apart, so neighbours share one pixel column: the first covers
    // 12 to 37, and the second starts at 37. The caption follows at 87 by the same step.
    buttons.newButton = ListButton(page, "NewButton", QStringLiteral("List_Add_Sprite"), 12, top, locks);
    buttons.deleteButton = ListButton(page, "DeleteButton", QStringLiteral("List_Remove_Sprite"), 37, top, locks);
    buttons.settingsButton =
        ListButton(page, "SettingsButton", QStringLiteral("List_Settings_Sprite"), 62, top, locks);
    buttons.caption = Place(new ListControlFillerBar(page), "ListCaption", 87, top, 521, 21, locks | Anchors::Right);
    return buttons;
}

SmartSplitter *RecordListController::MakeSplitter(QWidget *page, int top)
{
    auto *splitter =
        Place(new SmartSplitter(page), "Splitter", 12, top, 596, 10, Anchors::Left | Anchors::Top | Anchors::Right);
    splitter->MinLimit = 100;
    splitter->MaxLimit = 300;
    splitter->MinLimitOffset = 0;
    splitter->MaxLimitOffset = 0;
    splitter->StopAtMinOffset = true;
    splitter->StopAtMaxOffset = true;
    splitter->StayProportional = false;
    splitter->DisableLiveDrag = false;
    return splitter;
}

void RecordListController::OfferFileNew(QWidget *page, const QString &noun, const std::function<void()> &create)
{
    // The handler keeps its own copy of create, as it runs long after this call has returned.
    platform::MenuDispatcher::Register(page, QStringLiteral("FileNew"), [create] {
        create();
        return true;
    });
    // The menu item is shared, so its text is set again whenever the enabler runs: the noun "Cue"
    // gives "New Cue…". Without such an item in the menu nothing is done.
    platform::MenuDispatcher::RegisterEnabler(page, [noun] {
        platform::MenuModel &menus = platform::MenuModel::Shared();
        if (!menus.Item(QStringLiteral("FileNew")))
            return;
        menus.SetEnabled(QStringLiteral("FileNew"), true);
        menus.SetText(QStringLiteral("FileNew"), QStringLiteral("New %1\u2026").arg(noun));
    });
}

// The names keep their capitals in the hint for an empty list and are put in lower case after a
// number: with "Cue" and "Cues", 0 gives "No Cues (Click "+" to add a new Cue)", 1 gives "1 cue"
// and 5 gives "5 cues".
QString RecordListController::CaptionText(int count, const QString &singular, const QString &plural)
{
    if (count == 0)
        return QStringLiteral("No %1 (Click \"+\" to add a new %2)").arg(plural, singular);
    if (count == 1)
        return QStringLiteral("1 %1").arg(singular.toLower());
    return QStringLiteral("%1 %2").arg(count).arg(plural.toLower());
}

QString RecordListController::CaptionText(const QString &caption, const QString &plural, int count,
                                         const ListFailures &failures)
{
    // A failed listing outranks unread records. With no rows the caption is replaced altogether,
    // since its invitation to add a first record would pass off an unknown list as an empty one.
    if (failures.listingFailed)
        return count == 0 ? QStringLiteral("%1 could not be listed").arg(plural)
                          : QStringLiteral("%1 (could not be listed again)").arg(caption);
    // Two unread records turn "5 cues" into "5 cues (2 could not be read)".
    if (failures.notRead > 0)
        return QStringLiteral("%1 (%2 could not be read)").arg(caption).arg(failures.notRead);
    return caption;
}

bool RecordListController::ConfirmDelete(QWidget *page, const QString &message)
{
    // Holding Alt counts as consent and skips the question.
    if (platform::Ui::Current().AsyncModifiers() & Qt::AltModifier)
        return true;
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Stop;
    dialog.actionText = QStringLiteral("Delete");
    dialog.cancelText = QStringLiteral("Cancel");
    dialog.message = message;
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    // Only the Delete button confirms; any other answer leaves the record alone.
    return platform::Ui::Current().ShowMessage(dialog, page->window()) == platform::MessageAnswer::Action;
}

// ---------------------------------------------------------------- leaving a row

int RecordListController::ListedRowOf(const std::shared_ptr<Resource> &shown) const
{
    if (!shown)
        return -1;
    // The object itself is tried first. Its number is the fallback for when the list holds another
    // object for the same record, as after a new read.
    const int row = mList->RowWithResource(shown);
    return row >= 0 ? row : mList->RowWithID(shown->resID, {}, 0);
}

bool RecordListController::SelectionWillChange(int oldRow) const
{
    // The row being left is applied, not the one being entered. Whoever sets the apply hook must
    // set touched too, as it is called without a check of its own.
    if (mHooks.apply && mHooks.touched())
        mHooks.apply(oldRow);
    return false;
}

// ---------------------------------------------------------------- Apply and Revert

void RecordListController::SetButtons(SuperPushButton *apply, SuperPushButton *revert, bool applyAlwaysDefault)
{
    mApply = apply;
    mRevert = revert;
    mApplyAlwaysDefault = applyAlwaysDefault;
}

// Without edits both buttons are disabled, whatever the other flags say. With edits, Revert also
// needs something to go back to, either a saved copy or a pending record to cancel.
void RecordListController::ShowTouched(bool touched, bool pending, bool savedCopy) const
{
    mApply->setText(pending ? QStringLiteral("Save") : QStringLiteral("Apply"));
    mRevert->setText(pending ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
    mApply->setDefault(mApplyAlwaysDefault || touched);
    mApply->setEnabled(touched);
    mRevert->setEnabled(touched && (savedCopy || pending));
}

// ---------------------------------------------------------------- the splitter

void RecordListController::KeepSplitterPlace(SmartSplitter *splitter, const QString &key)
{
    mSplitter = splitter;
    mSplitterKey = key;
    // The preferences are looked up at each move, so they may come into being after this call.
    // With the controller as context, the connection ends when it is destroyed.
    connect(splitter, &SmartSplitter::UserMoved, this, [this] {
        if (PreferencesModule::Preferences)
            PreferencesModule::Preferences->SetIntegerValue(mSplitterKey, mSplitter->position());
    });
}

void RecordListController::RestoreSplitterPlace() const
{
    if (!PreferencesModule::Preferences)
        return;
    // -1 stands for nothing stored. Neither that nor 0 is used, and the splitter then stays where
    // it was built.
    const int64_t position = PreferencesModule::Preferences->IntegerValue(mSplitterKey, -1);
    if (position > 0)
        mSplitter->setPosition(position);
}

void RecordListController::AttachSplitter(int nearby, const QList<QWidget *> &buttonRow) const
{
    mSplitter->attachNearbyControls(nearby);
    // The buttons travel with the splitter but keep their size.
    for (QWidget *control : buttonRow) {
        mSplitter->setAttachedControlShouldMove(control, true);
        mSplitter->setAttachedControlShouldResize(control, false);
    }
}

void RecordListController::FollowResize(int viewBottom) const
{
    // A page may be resized before it has handed over a splitter, or may have none.
    if (!mSplitter)
        return;
    // Keeps 100 pixels of the view below the splitter: a view bottom of 500 allows it down to 400.
    mSplitter->setMaxLimit(viewBottom - 100);
    if (mSplitter->IsOpened())
        mSplitter->behave();
}

// ---------------------------------------------------------------- Duplicate

bool RecordListController::Duplicable(const QVResourceListRowDataPtr &record)
{
    // A record still loading, or one whose object is not valid, has no complete content to copy.
    // The refusal beeps here, so callers need not.
    if (record && record->res && !record->loading && record->res->valid)
        return true;
    platform::Ui::Current().Beep();
    return false;
}

bool RecordListController::ShowDuplicateDialog(const QString &noun, int64_t step, bool needsRecord,
                                               const std::function<void(int64_t source, int64_t target)> &duplicate)
{
    // Edits are applied before the record is fetched, so the dialog starts from the row as it
    // stands after that.
    if (mHooks.apply && mHooks.touched())
        mHooks.apply(mList->selectedRow());
    const QVResourceListRowDataPtr record = mList->rowData(mList->selectedRow());
    if (!record)
        return false;
    if (needsRecord && !Duplicable(record))
        return false;
    const int64_t highest = mList->HighestID(QString());
    DuplicateWindow *dialog = DuplicateWindow::Instance();
    dialog->objectName = noun;
    dialog->idMultiplier = double(step);
    dialog->srcID = record->resID;
    // Proposes the next multiple of step above the highest number: with step 10, 25 gives 25 / 10
    // + 1 = 3 and so 30, while 30 gives 40. A negative highest gives step itself. The step must
    // not be 0.
    dialog->dstID = (highest < 0 ? 1 : highest / step + 1) * step;
    // The callback is copied because the answer may come after this function has returned. The
    // result true thus says that the sheet was shown, not that anything was duplicated.
    connect(dialog, &DuplicateWindow::Duplicate, this,
            [duplicate](qint64 source, qint64 target) { duplicate(source, target); });
    dialog->ShowSheet(mPage->window());
    return true;
}

// ---------------------------------------------------------------- scripts

bool RecordListController::TestScript(const QString &script) const
{
    DeviceCommands *device = mHooks.device();
    if (!device) {
        // Without a device the test fails either way, but the beep is kept for a script that has
        // text.
        if (!script.isEmpty())
            platform::Ui::Current().Beep();
        return false;
    }
    return DeviceCommand::TestScript(*device, script, mPage);
}
