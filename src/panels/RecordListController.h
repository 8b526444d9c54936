#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "panels/QVResourceListRowData.h"

struct ListFailures;

class DeviceCommands;
class ListControlFillerBar;
class QLabel;
class QVResourceListBox;
class Resource;
class SmartSplitter;
class SuperPushButton;
class SuperSpriteButton;
class QWidget;
namespace platform {
class Canvas;
class ProgressWheel;
} // namespace platform

// What the pages with a list of records above and the selected record below share: leaving a row with
// edits stores them, Apply and Revert show what they would do, Duplicate asks for the number of the
// copy, a script is tested on the device, and the splitter between list and record keeps its place.
// A page makes one and fills in its hooks; the list, the buttons and the splitter stay the page's.
class RecordListController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Whether the record shown holds edits not applied.
        std::function<bool()> touched;
        // Stores the record of that row; none where the page stores elsewhere.
        std::function<void(int row)> apply;
        std::function<DeviceCommands *()> device;
    };

    RecordListController(QWidget *page, QVResourceListBox *list, Hooks hooks);

    // The controls of every such page, made in its frame with their object names: the icon, title
    // and load indicator above the list, and the buttons and caption under it.
    struct Header {
        platform::Canvas *icon = nullptr;
        QLabel *title = nullptr;
        platform::ProgressWheel *loadIndicator = nullptr;
    };
    static Header MakeHeader(QWidget *page, const QString &icon, const QString &title);
    struct ListButtons {
        SuperSpriteButton *newButton = nullptr;
        SuperSpriteButton *deleteButton = nullptr;
        SuperSpriteButton *settingsButton = nullptr;
        ListControlFillerBar *caption = nullptr;
    };
    // Locked to the left and to the given vertical edge; the caption stretches to the right.
    static ListButtons MakeListButtons(QWidget *page, int top, int verticalLock);
    // The bar between list and record, at that top.
    static SmartSplitter *MakeSplitter(QWidget *page, int top);
    // File > New while the page is in front: "New " and the noun.
    static void OfferFileNew(QWidget *page, const QString &noun, const std::function<void()> &create);
    // "No Macros (Click "+" to add a new Macro)", "1 macro", "3 macros".
    static QString CaptionText(int count, const QString &singular, const QString &plural);
    // caption, for a list of count records, with what the list could not get from the device: an
    // empty list whose folder could not be listed is not called empty ("Macros could not be listed");
    // "3 macros (could not be listed again)", "999 cues (771 could not be read)".
    static QString CaptionText(const QString &caption, const QString &plural, int count, const ListFailures &failures);
    // Asks before a delete, unless Option (Alt) is held; message names what goes.
    static bool ConfirmDelete(QWidget *page, const QString &message);

    QVResourceListBox *List() const { return mList; }

    // Leaving a row with edits stores them without asking; the move itself is never refused.
    bool SelectionWillChange(int oldRow) const;
    // After a listing: the row holding the record shown, found by its object or, for a renumbered
    // record's row listed afresh, by its number; -1 when the folder no longer has it (cut, deleted
    // elsewhere), and the page then shows no record, and nothing touched.
    int ListedRowOf(const std::shared_ptr<Resource> &shown) const;

    // Apply and Revert. Save and Cancel while a new record waits to be stored the first time;
    // Revert needs a saved copy to go back to, or a new record to drop.
    void SetButtons(SuperPushButton *apply, SuperPushButton *revert, bool applyAlwaysDefault = false);
    void ShowTouched(bool touched, bool pending, bool savedCopy) const;

    // The splitter keeps the place the user gave it, under that preference.
    void KeepSplitterPlace(SmartSplitter *splitter, const QString &key);
    void RestoreSplitterPlace() const;
    // On opening: the controls within nearby pixels follow the bar; the row of buttons under the
    // list moves with it without growing. The page attaches what lies further.
    void AttachSplitter(int nearby, const QList<QWidget *> &buttonRow) const;
    // The bar may come no closer than 100 pixels to that bottom.
    void FollowResize(int viewBottom) const;

    // A copy made from the row's record needs the record: one not read yet (or unreadable) is blank.
    // Beeps and answers false for such a row.
    static bool Duplicable(const QVResourceListRowDataPtr &record);
    // Stores the selected record's edits, then asks for the number of its copy: proposed is the
    // next multiple of step above the list's highest number, at least step. False when no row is
    // selected, or copy needs the record and it is not read.
    bool ShowDuplicateDialog(const QString &noun, int64_t step, bool needsRecord,
                             const std::function<void(int64_t source, int64_t target)> &duplicate);

    // Runs a script on the device: the empty text only asks whether one could run. Without a device
    // a script beeps, as one the device cannot run now does.
    bool TestScript(const QString &script) const;

private:
    QWidget *mPage;
    QVResourceListBox *mList;
    Hooks mHooks;
    SuperPushButton *mApply = nullptr;
    SuperPushButton *mRevert = nullptr;
    bool mApplyAlwaysDefault = false;
    SmartSplitter *mSplitter = nullptr;
    QString mSplitterKey;
};
