#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "panels/ConfigRefusal.h"
#include "panels/ObjectStore.h"
#include "panels/QVEditorPanel.h"

class ListRetry;
class RequestOutcome;
namespace LibConfig {
class Config;
}

// The base of the panels that edit one configuration file of the show: every activation loads the
// file, Apply stores it through the editor window, and so does leaving the page with edits of the
// user's; Revert goes back to what was last loaded or stored. A store reads the file first, in one
// change with it: where the card holds what the page read, the page's tree goes as it is; where
// another client or another card changed it since, the user's changes (what the page writes now,
// against what it wrote from the file as read) are laid over the file as it is now, and that is
// stored and shown (ConfigEdits). A file read again under edits (the device back, its change counter
// moved) gets the same. A stored "/show.cfg" is handed to the editor window at once and, once the
// device acknowledges it, the device reloads its configuration. A store that fails marks the edits
// again and takes back what the window was told; the user is told once.
class QVConfigEditorPanel : public QVEditorPanel {
    Q_OBJECT
public:
    explicit QVConfigEditorPanel(QWidget *parent = nullptr);
    ~QVConfigEditorPanel() override;

    // What the controls show and edit; replaced, never edited in place, by this class.
    std::shared_ptr<LibConfig::Config> config;
    // What Revert returns to; parsed afresh from text, never the same object as config.
    std::shared_ptr<LibConfig::Config> configBackup;
    // The file inside the show, with a leading "/"; set by the subclass's constructor.
    QString path;
    // What the page edits, as its messages name it beside the show's name ("LCD Display settings":
    // "The LCD Display settings of "Big" could not be stored."); set by the subclass's constructor.
    // Empty: the messages name the file.
    QString settingsName;
    // The page's settings as its messages name them, at the head of a sentence.
    QString Named() const;
    // The show's name, as the messages give it.
    QString ShowName() const;

    void ApplyChanges() override;
    virtual void LoadConfig();
    // Every value the page and its sections write into config while applying is handed here. When
    // the tree refused one, Apply puts config back as it was, stores nothing, keeps the edits
    // pending and tells the user once.
    bool Took(bool taken, const QString &keyPath) { return mRefusals.Took(taken, keyPath); }
    virtual void RevertConfig();
    // The outcome of a load of the file: its text, or why it was not read (the user is told here,
    // unless the show has no such file yet or the panel has closed).
    virtual void FileArrived(const QVariant &data);
    virtual void FileNotRead(const RequestOutcome &outcome, const QString &filePath);
    // Left with edits whose store is under way or failed: the window keeps the page to show again,
    // the edits laid over its file as read then.
    bool StaysWhenLeft() const override;
    QStringList UnstoredNames() const override;

signals:
    // Raised for the subclass right after the file was requested.
    void PanelDidBecomeActive();

protected:
    // Fills the fields from config, the file as it now stands: read, reverted to, or stored with the
    // user's edits laid over another's. withEdits: config holds edits the user has not applied.
    virtual void FillFields(bool withEdits);
    // The page's fields have just been filled from config with nothing edited since (a section or
    // sub-panel shown): what they write from here on is told against what they write now.
    void FieldsShown();
    // Reads the file again; the edits the page holds are laid over what it holds now.
    void ReadAgain() { Load(false); }
    // A store failed: the card holds held still, not what the page applied. A page that tells its
    // edits by references of its own (the values it last applied) takes them from held, so that the
    // edits stay edits.
    virtual void ReferTo(const LibConfig::Config &held) { Q_UNUSED(held) }
    // What goes to the device with a store of the page, just before its file (the variables' scope):
    // handed the tree stored, and whether the user's edits were laid over another's file. Made when
    // the store begins, and run whether or not the page is still there.
    using BeforeStore = std::function<void(const LibConfig::Config &stored, bool laidOver)>;
    virtual BeforeStore StoreCompanion() { return {}; }
    // CopyFromFields runs to learn what the page would write, not to apply it: nothing the page takes
    // as applied may change.
    bool Comparing() const { return mComparing; }
    void Event_PanelDidBecomeActive() final;
    // Shown again after it stayed when left (StaysWhenLeft): it reads its file, as activated, and its
    // fields keep the edits, which go over what it holds.
    void Event_PanelDidResume() final { Event_PanelDidBecomeActive(); }
    // Leaving the page stores what the user edited and did not apply, as closing the window does: a
    // page made afresh at each visit would drop it. A subclass that leaves more calls this first.
    void Event_PanelWillBecomeInactive() override;
    // Swallowed here: it never reaches a subclass.
    void Event_VisibilityChanged(bool) final {}
    void closeEvent(QCloseEvent *event) override;

private:
    // again: asked again after a failure the user was told of.
    void Load(bool again);
    // What the page has taken the card to hold since it last read or stored the file.
    struct AsRead {
        // The file was there; else the card had none.
        bool found = false;
        QByteArray bytes;
        // What the page wrote (or would have) from it: the user's changes are told against this.
        std::shared_ptr<LibConfig::Config> written;
    };
    // A store of this panel's that failed: the edits are marked again and Revert returns to backup;
    // a file found where the page had read none is read, under the edits.
    void StoreFailed(qint64 generation, const std::shared_ptr<LibConfig::Config> &backup, const AsRead &before,
                     const RequestOutcome &outcome);
    // The store went through; laid: the file it stored, where the user's edits went over another's.
    void Stored(qint64 generation, const std::shared_ptr<const std::optional<QByteArray>> &laid);
    // What the device holds, read once it answered again after a store that it left unanswered: the
    // edits count as applied when it holds what was sent.
    void TakeReadBack(qint64 generation, const QByteArray &sent, const ObjectStore::ReadBack &held);
    // What the user is told of a store that found the file gone from the card since the page read it:
    // storedWhole, the page's whole file was stored again; else only what the user changed.
    std::pair<QString, QString> GoneWords(bool storedWhole) const;
    // What CopyFromFields makes of config now, config itself left as it is.
    std::shared_ptr<LibConfig::Config> WrittenNow();
    // The file as the card holds it now, read while the page holds edits: they go over it.
    void LayEditsOver(const QByteArray &text);

    ConfigRefusal::Refusals mRefusals;
    // Why the last text loaded stopped short; such a tree lacks whatever followed and is never stored.
    QString mReadError;
    // Counts the stores, so that a late failure of an older one leaves a newer backup alone.
    qint64 mStoreGeneration = 0;
    // Stores begun that have no outcome yet.
    int mStoresUnderWay = 0;
    // A closed panel waits for its deletion; replies that still arrive are dropped.
    bool mClosed = false;
    // Loads the device has not answered yet, and a failed one's retry once the device answers.
    int mLoadsUnderWay = 0;
    ListRetry *mLoadRetry = nullptr;
    // Set while the failure of a load asked again is handled.
    bool mLoadAgain = false;
    // Nothing is known of the file until it has been read (or found missing).
    std::optional<AsRead> mAsRead;
    bool mComparing = false;
};
