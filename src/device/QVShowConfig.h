#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "model/LibConfig.h"

class Brevant;

// Loads show.cfg of one show through the device object that holds it (a controller or an offline
// project folder), keeps the parsed tree and answers the DMX questions the editors ask of it.
// Each read goes with a reply of its own, which the loader owns: once the loader has gone, what comes
// of its read reaches nobody.
class QVShowConfig : public QObject {
    Q_OBJECT
public:
    // ConfigError's reason (not sent) when the request could not be sent at all (the device object is
    // gone), so that the owner does not wait for a reply that never comes.
    static constexpr qint64 kRequestNotSent = DeviceCodes::DeviceGone;
    // More universes than this stand in no valid file; a corrupt count must not cost memory or time.
    static constexpr qint64 kMaxUniverses = 65536;

    QVShowConfig(Brevant *device, const QString &showPath, QObject *parent = nullptr);

    // The parsed show.cfg; null until the first load. Every load makes a new tree, so a holder of
    // the previous one keeps what it had.
    std::shared_ptr<LibConfig::Config> config;
    QPointer<Brevant> brevant;
    // The show's folder as the device addresses it, ending in "/".
    QString showPath;

    // False when the last text read stopped at an error: config then lacks whatever followed, and
    // storing it would cut the device's file short. Panels must not store such a tree.
    bool configComplete() const;
    // Where and why the reading stopped; empty when complete or nothing is loaded.
    QString configReadError() const;

    // Name of playback n, counted from 1.
    QString PlaybackName(qint64 n) const;
    qint64 Playbacks() const;
    void ReadConfig();
    // Channel counts and names of the universes that have channels, entry by entry.
    QList<qint64> UniverseChannels() const;
    QStringList UniverseNames() const;
    qint64 Universes() const;
    // Replaces config with a new tree read from text; raises no event.
    void UpdateConfigData(const QByteArray &text);

signals:
    // The read of show.cfg failed as failure says.
    void ConfigError(const RequestOutcome &failure);
    void ConfigLoaded();

private:
    // The indexes of the universes that have channels, with their channel counts.
    QList<std::pair<qint64, qint64>> UniversesWithChannels() const;
};
