#include "device/QVShowConfig.h"

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"

QVShowConfig::QVShowConfig(Brevant *device, const QString &aShowPath, QObject *parent)
    : QObject(parent), brevant(device), showPath(aShowPath)
{
}

bool QVShowConfig::configComplete() const
{
    return config && config->readError().isEmpty();
}

QString QVShowConfig::configReadError() const
{
    return config ? config->readError() : QString();
}

void QVShowConfig::ReadConfig()
{
    auto *reply = RequestReply::ForObject(this, QStringLiteral("the read of %1show.cfg").arg(showPath));
    reply->objectArrived = [this](const QVariant &data) {
        UpdateConfigData(data.toByteArray());
        emit ConfigLoaded();
    };
    reply->failed = [this](const RequestOutcome &outcome, const QString &) { emit ConfigError(outcome); };
    if (brevant) {
        brevant->RequestLoadFile(showPath, QStringLiteral("show.cfg"), reply, QVariant());
    } else {
        qCWarning(lcDevice) << "show.cfg of" << showPath << "not asked for: no device";
        // Like every other outcome, from the event loop after the call.
        FailFileRequestLater(reply, RequestOutcome::NotSent(kRequestNotSent), QStringLiteral("show.cfg"), QVariant());
    }
}

void QVShowConfig::UpdateConfigData(const QByteArray &text)
{
    auto tree = std::make_shared<LibConfig::Config>();
    // A text that stops at an error still gives what came before it; the error stays on the tree
    // (configComplete) so that nobody stores the shortened tree back.
    tree->AddDataToConfig(text);
    config = std::move(tree);
}

qint64 QVShowConfig::Universes() const
{
    return config ? config->GetIntValue(QStringLiteral("dmx,universeCount"), 0) : 0;
}

qint64 QVShowConfig::Playbacks() const
{
    return config ? config->GetIntValue(QStringLiteral("dmx,playbackCount"), -1) : 0;
}

QString QVShowConfig::PlaybackName(qint64 n) const
{
    if (!config)
        return {};
    return config->GetStringValue(QStringLiteral("dmx,playbacks,%1,name").arg(n - 1), QString());
}

QList<std::pair<qint64, qint64>> QVShowConfig::UniversesWithChannels() const
{
    QList<std::pair<qint64, qint64>> universes;
    if (!config)
        return universes;
    const qint64 count = std::min(Universes(), kMaxUniverses);
    for (qint64 i = 0; i < count; ++i) {
        qint64 channels = config->GetIntValue(QStringLiteral("dmx,universes,%1,channels").arg(i), -1);
        if (channels == -1)
            channels = 512;
        if (channels > 0)
            universes.append({i, channels});
    }
    return universes;
}

QList<qint64> QVShowConfig::UniverseChannels() const
{
    QList<qint64> channels;
    for (const auto &[index, count] : UniversesWithChannels())
        channels.append(count);
    return channels;
}

QStringList QVShowConfig::UniverseNames() const
{
    QStringList names;
    for (const auto &[index, count] : UniversesWithChannels())
        names.append(config->GetStringValue(QStringLiteral("dmx,universes,%1,name").arg(index), QString()));
    return names;
}
