#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <cmath>
#include <limits>

#include "base/RuntimeException.h"
#include "controls/SuperPopupMenu.h"
#include "core/DebugExtensions.h"
#include "core/PreferencesModule.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/layout/LayoutServerLink.h"
#include "editors/stations/layout/LibraryView.h"
#include "editors/stations/writes/StationRecord.h"
#include "device/DeviceCodes.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/ShowWrite.h"
#include "panels/ObjectStore.h"
#include "panels/OverwriteQuestion.h"
#include "platform/HTMLView.h"

namespace {

const QString kLayoutClipboardType = QStringLiteral("Brevant.LayoutData");

// A number the page editor sent as a JSON number or as text: its value truncated toward zero;
// text that does not begin with a number reads 0. A missing or null value is an error.
int64_t LayoutMessageInteger(const QJsonObject &message, const QString &key)
{
    const QJsonValue value = message.value(key);
    if (value.isUndefined() || value.isNull())
        throw platform::RuntimeException(
            0, QStringLiteral("The page editor's message \"%1\" lacks \"%2\".")
                   .arg(message.value(QStringLiteral("command")).toString(), key));
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        const QString text = value.toString().trimmed();
        qsizetype end = 0;
        if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
            ++end;
        bool digits = false;
        while (end < text.size() && text.at(end).isDigit()) {
            ++end;
            digits = true;
        }
        if (end < text.size() && text.at(end) == u'.') {
            ++end;
            while (end < text.size() && text.at(end).isDigit()) {
                ++end;
                digits = true;
            }
        }
        number = digits ? text.left(end).toDouble() : 0;
    }
    if (!std::isfinite(number))
        return 0;
    number = std::trunc(number);
    if (number >= 9.2233720368547758e18)
        return std::numeric_limits<int64_t>::max();
    if (number <= -9.2233720368547758e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(number);
}

QJsonValue LayoutMessageRequired(const QJsonObject &message, const QString &key)
{
    const QJsonValue value = message.value(key);
    if (value.isUndefined())
        throw platform::RuntimeException(
            0, QStringLiteral("The page editor's message \"%1\" lacks \"%2\".")
                   .arg(message.value(QStringLiteral("command")).toString(), key));
    return value;
}

QString LayoutMessageText(const QJsonObject &message, const QString &key)
{
    const QJsonValue value = LayoutMessageRequired(message, key);
    if (!value.isString())
        throw platform::RuntimeException(0, QStringLiteral("The page editor's \"%1\" is no text.").arg(key));
    return value.toString();
}

} // namespace

void LayoutEditorPanel::WebsocketDataReceivedHandler(const QString &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        DebugExtensions::Log(QStringLiteral("Warning: JSON data was bad"));
        return;
    }
    const QJsonObject message = document.object();
    const QJsonValue commandValue = message.value(QStringLiteral("command"));
    if (!commandValue.isString())
        throw platform::RuntimeException(0, QStringLiteral("The page editor sent a message without a command."));
    const QString command = commandValue.toString().toLower();
    if (command == QLatin1String("inspect")) {
        RebuildInspector(data);
    } else if (command == QLatin1String("query_response")) {
        RebuildLibraryList(message);
    } else if (command == QLatin1String("touched")) {
        ++mEdits;
        emit Touched(true);
    } else if (command == QLatin1String("save_layout")) {
        StoreLayout(LayoutMessageText(message, QStringLiteral("data")));
    } else if (command == QLatin1String("create_button_resource")) {
        if (const int64_t id = LayoutMessageInteger(message, QStringLiteral("buttonID")); id > 0)
            emit AddButtonResource(id);
    } else if (command == QLatin1String("delete_button_resource")) {
        if (const int64_t id = LayoutMessageInteger(message, QStringLiteral("buttonID")); id > 0)
            emit DeleteButtonResource(id);
    } else if (command == QLatin1String("link_to_button_resource")) {
        if (const int64_t id = LayoutMessageInteger(message, QStringLiteral("buttonID")); id > 0)
            emit LinkToButton(id);
    } else if (command == QLatin1String("objects_loaded")) {
        const int64_t objects = LayoutMessageInteger(message, QStringLiteral("value"));
        // A palette shown before the page editor could answer is asked again now that it can.
        if (LibraryPanel->isVisibleTo(this) && !LibraryPanel->LibraryItemTemplate(1))
            QueryLibrary();
        if (objects == 0) {
            ChangeDisplayMode(Tools);
            Send(QJsonObject{{QStringLiteral("command"), QStringLiteral("edit")},
                             {QStringLiteral("nextButtonID"), qint64(mNextButtonID)}});
        }
    } else if (command == QLatin1String("copy_data")) {
        CopyLayoutData(LayoutMessageText(message, QStringLiteral("value")));
    } else if (command == QLatin1String("paste")) {
        PasteLayoutData();
    } else if (command == QLatin1String("first_frame")) {
        PageEditorShown();
    }
}

void LayoutEditorPanel::RebuildLibraryList(const QJsonObject &message)
{
    const QJsonValue library = LayoutMessageRequired(message, QStringLiteral("data"));
    if (!library.isObject())
        throw platform::RuntimeException(0, QStringLiteral("The page editor's library is no object."));
    // Fitted to its column afterwards even when an entry ends the tiles early.
    const auto fit = qScopeGuard([this] { PlaceControls(); });
    LibraryPanel->UpdateLibraryData(library.toObject());
}

void LayoutEditorPanel::DoApply()
{
    ++applyCount;
    // A page editor that never drew its page is not there to answer.
    mSaveAwaited = mFirstFrameShown;
    Send(QJsonObject{{QStringLiteral("command"), QStringLiteral("save")}, {QStringLiteral("type"), QString()}});
}

QString LayoutEditorPanel::LayoutTitle(int64_t page) const
{
    StationRecord layout;
    layout.kind = StationRecord::Kind::Layout;
    layout.station = mStation;
    layout.stationName = StationName ? StationName() : QString();
    // Page 0 is the layout of a station without pages.
    layout.page = page > 0 ? page : -1;
    return StationRecordTitle(layout);
}

std::optional<LayoutEditorPanel::Opened> LayoutEditorPanel::OpenedLayout(int64_t page) const
{
    const auto opened = mOpened.constFind(QString::number(page) + QStringLiteral(".layout"));
    return opened == mOpened.cend() ? std::nullopt : std::optional<Opened>(*opened);
}

void LayoutEditorPanel::StoreLayout(const QString &layout, const std::optional<Opened> &replacing)
{
    mSaveAwaited = false;
    const QString name = QString::number(mPage) + QStringLiteral(".layout");
    const QString path = QString::fromUtf8(mHttpServer ? mHttpServer->rootDir() : QByteArray()) + name;
    const QString command = QStringLiteral("Load Page %1.%2").arg(mStation).arg(mPage);
    const QByteArray bytes = layout.toUtf8();
    auto *store = new ObjectStore(showFiles(), StationSentenceStart(LayoutTitle(mPage)), this);
    // The device shows the stored page again also when the panel has closed meanwhile.
    store->ReloadWith(deviceCommands(), command);
    store->stored = [this, name, bytes] {
        // The card holds what is stored: the next store replaces it without asking.
        mOpened.insert(name, Opened{true, bytes});
        mDeclinedEdits = -1;
        emit Touched(false);
        emit LayoutSaved();
    };
    // The page's file is read first: a layout the page editor opened that the card holds otherwise
    // now, which the user did not agree to replace, is not stored over. A page editor that opened
    // nothing of the file yet has nothing to tell it by.
    const auto found = std::make_shared<Opened>();
    store->Over([opened = OpenedLayout(mPage), replacing, found, bytes](bool there, const QByteArray &held) {
        ShowWrite::Laid laid;
        laid.data = bytes;
        const auto holds = [&](const std::optional<Opened> &known) {
            return known && known->found == there && (!there || known->bytes == held);
        };
        if (opened && !holds(opened) && !holds(replacing)) {
            *found = Opened{there, held};
            laid.then = ShowWrite::Laid::Then::Refuse;
            laid.refusal = RequestOutcome::NotSent(DeviceCodes::ChangedSinceOpened);
        }
        return laid;
    });
    // That refusal is a question, not a failure.
    store->tellsFailure = [](const QString &, const RequestOutcome &outcome) {
        return outcome.notSentFor(DeviceCodes::ChangedSinceOpened);
    };
    store->failed = [this, layout, page = mPage, found](const RequestOutcome &outcome) {
        if (outcome.notSentFor(DeviceCodes::ChangedSinceOpened))
            AskBeforeReplacing(layout, page, *found);
    };
    // A refused or failed store is told to the user; the layout stays marked changed. One left
    // unanswered counts as stored once the device, answering again, holds what was sent.
    store->ReadBackWith(deviceStatus());
    store->readBack = [this, edits = mEdits, stores = ++mStores, name, bytes](const ObjectStore::ReadBack &held) {
        if (held.landed)
            mOpened.insert(name, Opened{true, bytes});
        if (!held.landed || edits != mEdits || stores != mStores)
            return;
        emit Touched(false);
        emit LayoutSaved();
    };
    store->StoreFile(path, bytes);
}

void LayoutEditorPanel::AskBeforeReplacing(const QString &layout, int64_t page, const Opened &found)
{
    const QPointer<LayoutEditorPanel> self(this);
    QTimer::singleShot(0, this, [self, layout, page, found] {
        // Another page shown meanwhile: its own layout is another's to save.
        if (!self || self->mPage != page)
            return;
        const QString what = StationSentenceStart(self->LayoutTitle(page));
        const DeviceStatus *device = self->deviceStatus();
        const OverwriteQuestion::Answer answer =
            OverwriteQuestion::ChangedSinceOpened(what, device && device->IsOffline()).Ask(true, self->window());
        // Cancel stores nothing: the layout stays changed, to save, and is not sent again unchanged.
        if (self && answer == OverwriteQuestion::Answer::Replace)
            self->StoreLayout(layout, found);
        else if (self)
            self->mDeclinedEdits = self->mEdits;
    });
}

void LayoutEditorPanel::CopyLayoutData(const QString &text)
{
    auto *data = new QMimeData;
    data->setData(kLayoutClipboardType, text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

void LayoutEditorPanel::PasteLayoutData()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kLayoutClipboardType))
        return;
    const QByteArray bytes = data->data(kLayoutClipboardType);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // What another program put there under our type is no layout: nothing is pasted.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        DebugExtensions::Log(QStringLiteral("Warning: clipboard layout data was bad"));
        return;
    }
    const QJsonObject copied = document.object();
    const auto source = [&copied](const QString &key) -> int64_t {
        return copied.contains(key) ? int64_t(copied.value(key).toDouble(-1)) : -1;
    };
    const bool samePage = source(QStringLiteral("srcPageID")) == mPage && source(QStringLiteral("srcStationID")) == mStation;
    Send(QJsonObject{{QStringLiteral("command"), QStringLiteral("paste_data")},
                     {QStringLiteral("data"), QString::fromUtf8(bytes)},
                     {QStringLiteral("origin"), samePage ? 1 : 0}});
}

void LayoutEditorPanel::HandleInspectorValueChanged(const QString &key, const QString &type, const QVariant &value)
{
    Send(QJsonObject{{QStringLiteral("command"), QStringLiteral("valuechange")},
                     {QStringLiteral("key"), key},
                     {QStringLiteral("type"), type},
                     {QStringLiteral("value"), QJsonValue::fromVariant(value)}});
    ++mEdits;
    emit Touched(true);
}

void LayoutEditorPanel::nextButtonID(int64_t value)
{
    if (value == mNextButtonID)
        return;
    mNextButtonID = value;
    Send(QJsonObject{{QStringLiteral("command"), QStringLiteral("nextButtonID")}, {QStringLiteral("value"), qint64(value)}});
}

void LayoutEditorPanel::ScaleMenu_UserChanged()
{
    mScale = ScaleMenu->itemIndex();
    if (PreferencesModule::Preferences)
        PreferencesModule::Preferences->SetIntegerValue(QStringLiteral("LayoutScale"), mScale);
    RunScript(QStringLiteral("MERROW.setScaleMode(%1);").arg(mScale));
}
