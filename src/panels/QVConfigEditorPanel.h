#pragma once
#include <memory>

#include "panels/ConfigRefusal.h"
#include "panels/ObjectStore.h"
#include "panels/QVEditorPanel.h"

class ListRetry;
class RequestOutcome;
namespace LibConfig {
class Config;
}

// The base of the panels that edit one configuration file of the show: every activation loads the
// file, Apply stores the whole tree through the editor window, and so does leaving the page with edits
// of the user's; Revert goes back to what was last loaded or stored. A stored "/show.cfg" is handed to
// the editor window at once and, once the device acknowledges it, the device reloads its
// configuration. A store that fails marks the edits again and takes back what the window was told;
// the user is told once.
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

signals:
    // Raised for the subclass right after the file was requested.
    void PanelDidBecomeActive();

protected:
    // The file another client stored where this page had read none, which kept the page's store out,
    // has been read into configBackup, what Revert goes back to: the page lays its edits over it,
    // still to apply. Here they stay whole.
    virtual void FileTakenUnderEdits();
    void Event_PanelDidBecomeActive() final;
    // Leaving the page stores what the user edited and did not apply, as closing the window does: a
    // page made afresh at each visit would drop it. A subclass that leaves more calls this first.
    void Event_PanelWillBecomeInactive() override;
    // Swallowed here: it never reaches a subclass.
    void Event_VisibilityChanged(bool) final {}
    void closeEvent(QCloseEvent *event) override;

private:
    // again: asked again after a failure the user was told of.
    void Load(bool again);
    // A store of this panel's that failed: the edits are marked again and Revert returns to backup;
    // a file found where the page had read none is read, under the edits.
    void StoreFailed(qint64 generation, const std::shared_ptr<LibConfig::Config> &backup,
                     const RequestOutcome &outcome);
    // What the device holds, read once it answered again after a store that it left unanswered: the
    // edits count as applied when it holds what was sent.
    void TakeReadBack(qint64 generation, const QByteArray &sent, const ObjectStore::ReadBack &held);

    ConfigRefusal::Refusals mRefusals;
    // Why the last text loaded stopped short; such a tree lacks whatever followed and is never stored.
    QString mReadError;
    // Counts the stores, so that a late failure of an older one leaves a newer backup alone.
    qint64 mStoreGeneration = 0;
    // A closed panel waits for its deletion; replies that still arrive are dropped.
    bool mClosed = false;
    // Loads the device has not answered yet, and a failed one's retry once the device answers.
    int mLoadsUnderWay = 0;
    ListRetry *mLoadRetry = nullptr;
    // Set while the failure of a load asked again is handled.
    bool mLoadAgain = false;
    // The last load found no file: a store is of a new one, which keeps a file another client has
    // stored since. Cleared once a file has been read or stored.
    bool mReadMissing = false;
    // The load under way reads the file that kept a store out, to go under the edits.
    bool mReadUnderEdits = false;
};
