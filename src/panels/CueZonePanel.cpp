#include "panels/CueZonePanel.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "controls/SuperPopupMenu.h"
#include "controls/SuperTextField.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "device/DeviceCodes.h"
#include "device/QVShowConfig.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "model/ZoneResource.h"
#include "panels/ObjectStore.h"
#include "panels/QVEditorPanel.h"
#include "panels/RecordRowStates.h"
#include "platform/Anchors.h"
#include "support/DeferredNotice.h"

namespace {

void PlaceCueZoneControl(QWidget *control, const char *name, int left, int top, int width, int height, int locks)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    platform::Anchors::Lock(control, locks);
}

std::shared_ptr<ZoneResource> CueZoneClone(const std::shared_ptr<ZoneResource> &zone)
{
    return zone ? std::dynamic_pointer_cast<ZoneResource>(zone->Clone()) : nullptr;
}

} // namespace

CueZonePanel::CueZonePanel(HostFace<ShowConfiguration> configuration, HostFace<ShowFileRequests> files,
                           HostFace<ZoneListLink> zoneList, const QString &zoneName, QWidget *parent)
    : QWidget(parent), stackName(zoneName), mConfiguration(std::move(configuration)), mFiles(std::move(files)),
      mZoneList(std::move(zoneList))
{
    setObjectName(QStringLiteral("CueZonePanel"));
    resize(580, 114);
    constexpr int L = platform::Anchors::Left;
    constexpr int T = platform::Anchors::Top;
    constexpr int R = platform::Anchors::Right;

    mNumberLabel1 = new QLabel(QStringLiteral("The following settings affect all presets in this zone:"), this);
    PlaceCueZoneControl(mNumberLabel1, "NumberLabel1", 12, 8, 548, 20, L | T);
    mNumberLabel = new QLabel(QStringLiteral("Playback for Presets:"), this);
    PlaceCueZoneControl(mNumberLabel, "NumberLabel", 36, 40, 140, 20, L | T);
    mChannelsLabel = new QLabel(QStringLiteral("Channels in Zone:"), this);
    PlaceCueZoneControl(mChannelsLabel, "ChannelsLabel", 36, 72, 140, 20, L | T);
    mChannelsField = new SuperTextField(this);
    mChannelsField->selectAllOnFocus = true;
    PlaceCueZoneControl(mChannelsField, "ChannelsField", 188, 72, 372, 22, L | T | R);
    mPlaybackMenu = new SuperPopupMenu(this);
    PlaceCueZoneControl(mPlaybackMenu, "PlaybackMenu", 188, 40, 80, 20, L | T);
    setTabOrder(mChannelsField, mPlaybackMenu);

    connect(mChannelsField, &platform::TextField::TextChange, this, &CueZonePanel::ChannelsField_TextChange);
    connect(mPlaybackMenu, &SuperPopupMenu::UserChanged, this, &CueZonePanel::PlaybackMenu_UserChanged);
}

CueZonePanel::~CueZonePanel() = default;

void CueZonePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

DeviceStatus *CueZonePanel::Status() const
{
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *panel = qobject_cast<QVEditorPanel *>(widget))
            return panel->deviceStatus();
    }
    return nullptr;
}

DeviceCommands *CueZonePanel::Device() const
{
    // The tab is no panel of its own: the device is its page's.
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *panel = qobject_cast<QVEditorPanel *>(widget))
            return panel->deviceCommands();
    }
    return nullptr;
}

void CueZonePanel::PanelDidOpen()
{
    mPlaybackMenu->setEnabled(false);
    mPlaybackMenu->itemIndex(-1);
    mChannelsField->setEnabled(false);
    mChannelsField->SetTextQuietly(QString());

    mZone = std::make_shared<ZoneResource>(-1);
    mZone->resID = 0;
    mZone->directory = QStringLiteral("presets/") + (stackName.isEmpty() ? QString() : stackName + QLatin1Char('/'));

    // The playback rows: row n - 1 stands for playback n, the value the record holds.
    qint64 playbacks = -1;
    if (ShowConfiguration *configuration = mConfiguration.data()) {
        if (QVShowConfig *config = configuration->config())
            playbacks = config->Playbacks();
    }
    QStringList rows;
    for (qint64 number = 1; number <= playbacks; ++number)
        rows.append(QString::number(number));
    mPlaybackMenu->itemList = rows.join(QLatin1Char('\r'));
    mPlaybackMenu->BuildMenu(mPlaybackMenu->itemList);

    UpdateTouched();

    auto *reply = RequestReply::ForObject(this, QStringLiteral("the load of the zone \"%1\"").arg(stackName));
    reply->objectArrived = [this](const QVariant &data) { ZoneArrived(data); };
    reply->failed = [this](const RequestOutcome &outcome, const QString &path) { ZoneNotRead(outcome, path); };
    if (ShowFileRequests *files = mFiles.data())
        files->RequestLoadResource(mZone, reply);
    else
        reply->NotSent(mZone->Path());
}

void CueZonePanel::ZoneArrived(const QVariant &data)
{
    const auto zone = std::dynamic_pointer_cast<ZoneResource>(data.value<std::shared_ptr<Resource>>());
    if (!zone)
        return;
    mZone = zone;
    mOriginalZone = CueZoneClone(mZone);
    if (!mZone->valid)
        DeferredNotice::Tell(this, QStringLiteral("The settings of the zone \"%1\" could not be read.").arg(stackName),
                             QStringLiteral("Its file %1 is not a zone record; it is left as it is.").arg(mZone->Path()));
    PopulateUIWithData(mZone);
}

void CueZonePanel::ZoneNotRead(const RequestOutcome &outcome, const QString &path)
{
    if (outcome.refusedWith(DeviceCodes::NotFound) && mZone && !mOriginalZone) {
        // A zone without its record: offered blank, and Apply writes its first record.
        mZone->valid = true;
        mOriginalZone = CueZoneClone(mZone);
        PopulateUIWithData(mZone);
        return;
    }
    qCWarning(lcUi).noquote() << "Error" << outcome.code() << "occurred while loading" << path;
    DeferredNotice::TellFailure(this, QStringLiteral("The settings of the zone \"%1\" could not be read.").arg(stackName),
                                outcome);
}

void CueZonePanel::PopulateUIWithData(const std::shared_ptr<ZoneResource> &zone)
{
    if (!zone || !zone->valid) {
        ClearFields();
        return;
    }
    mPlaybackMenu->setEnabled(true);
    mPlaybackMenu->itemIndex(zone->playbackIndex);
    mChannelsField->setEnabled(true);
    mChannelsField->SetTextQuietly(StringConversions::GroupString(zone->mask, 1));
    UpdateTouched();
}

void CueZonePanel::ChannelsField_TextChange()
{
    if (!mZone)
        return;
    mZone->mask = StringConversions::GroupFromString(mChannelsField->Text());
    UpdateTouched();
}

void CueZonePanel::PlaybackMenu_UserChanged()
{
    if (!mZone)
        return;
    const int64_t index = mPlaybackMenu->itemIndex();
    if (index < 0)
        return;
    mZone->playbackIndex = uint8_t(index);
    UpdateTouched();
}

void CueZonePanel::UpdateTouched()
{
    mTouched = mZone && mOriginalZone && mZone->StringValue() != mOriginalZone->StringValue();
    if (mTouched) {
        if (ZoneListLink *zoneList = mZoneList.data())
            zoneList->MarkZoneDirty(stackName);
    }
    emit OverrideTouched(this, mTouched, false);
}

bool CueZonePanel::StoreZone()
{
    const std::shared_ptr<ZoneResource> previous = mOriginalZone;
    const int64_t generation = ++mStoreGeneration;
    mOriginalZone = CueZoneClone(mZone);
    mTouched = false;
    mStoreFailedAtOnce = false;

    auto *store = new ObjectStore(mFiles.data(), QStringLiteral("The settings of the zone \"%1\"").arg(stackName), this);
    QPointer<CueZonePanel> self(this);
    const HostFace<ZoneListLink> zoneList = mZoneList;
    const QString name = stackName;
    const std::shared_ptr<ZoneResource> zone = mZone;
    // Lives with the window: a tab left with its changes is gone by the time the device answers, and
    // the device must still reload its zones.
    store->followUp = [zoneList, name] {
        if (zoneList.data())
            zoneList->MarkZoneDirty(name);
    };
    store->ReloadWith(Device(), QStringLiteral("LOAD ZONES"));
    store->stored = [self, zone] {
        if (self)
            emit self->ZoneUpdated(self, zone, true);
    };
    // What the device does not hold stays pending; the store has told the user.
    store->failed = [self, previous, generation](const RequestOutcome &) {
        if (!self || generation != self->mStoreGeneration)
            return;
        self->mStoreFailedAtOnce = true;
        self->mOriginalZone = previous;
        self->UpdateTouched();
    };
    // Once the device answers again after a store it left unanswered, the tab follows what it holds.
    store->ReadBackWith(Status());
    store->readBack = [self, zone, generation](const ObjectStore::ReadBack &held) {
        if (!self || generation != self->mStoreGeneration)
            return;
        if (const auto onDevice = std::dynamic_pointer_cast<ZoneResource>(held.object))
            self->mOriginalZone = onDevice;
        self->UpdateTouched();
        if (held.landed)
            emit self->ZoneUpdated(self, zone, true);
    };
    // Over the zone's file as the card holds it when the store reads it, against the zone as the tab
    // read it: what another client changed since, and the user did not, stays; the tab shows it.
    store->Over(RecordRowStates::OverTheCard(zone, previous, [self, zone, generation](const RecordRowStates::CardRecord &card) {
        if (!self || !card.laid || generation != self->mStoreGeneration || self->mZone != zone)
            return;
        self->mOriginalZone = CueZoneClone(zone);
        self->PopulateUIWithData(zone);
    }));
    mStoreUnderWay = store;
    store->StoreResource(mZone);
    return !mStoreFailedAtOnce;
}

void CueZonePanel::DoApply()
{
    if (!mZone || !mZone->valid)
        return;
    if (!StoreZone())
        return;
    emit OverrideTouched(this, false, false);
    emit ZoneUpdated(this, mZone, false);
}

void CueZonePanel::DoRevert()
{
    if (!mOriginalZone)
        return;
    mZone = CueZoneClone(mOriginalZone);
    PopulateUIWithData(mZone);
    mTouched = false;
    emit OverrideTouched(this, false, false);
    ReadZoneAgain();
}

void CueZonePanel::ReadZoneAgain()
{
    ShowFileRequests *files = mFiles.data();
    // A store on its way settles what the card holds when it ends.
    if (!files || mStoreUnderWay || !mZone)
        return;
    const std::shared_ptr<ZoneResource> fresh = CueZoneClone(mZone);
    auto *reply = RequestReply::ForObject(this, QStringLiteral("the load of the zone \"%1\"").arg(stackName));
    reply->objectArrived = [this, asked = mZone, base = mOriginalZone](const QVariant &data) {
        const auto zone = std::dynamic_pointer_cast<ZoneResource>(data.value<std::shared_ptr<Resource>>());
        // Reverted or stored again since: that is newer than what came.
        if (!zone || !zone->valid || mZone != asked || mOriginalZone != base || mStoreUnderWay)
            return;
        LayEditsOver(*mZone, *base, *zone);
        mOriginalZone = CueZoneClone(zone);
        PopulateUIWithData(mZone);
    };
    // Nobody asked for this read: what the tab shows stays, and the log hears why.
    reply->failed = [](const RequestOutcome &outcome, const QString &path) {
        qCWarning(lcUi).noquote() << "the zone" << path << "could not be read again:" << DescribeOutcome(outcome);
    };
    files->RequestLoadResource(fresh, reply);
}

void CueZonePanel::PanelWillClose()
{
    if (!mZone)
        return;
    if (mTouched && mZone->valid && StoreZone())
        emit ZoneUpdated(this, mZone, false);
    emit OverrideTouched(this, false, true);
}
