#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class ConfigChangedObserver;
class WarningsChangedObserver;
namespace LibConfig {
class Config;
}

// Who is told of a show's configuration and of the warnings worked out from it: each observer is told
// at once as it joins, and again whenever its window has a new configuration. Observers join and
// leave while they are told; one that is a QObject and has been destroyed is skipped and pruned.
class ShowConfigObservers {
public:
    // The configuration the window holds now; null when it holds none.
    using ConfigSource = std::function<std::shared_ptr<LibConfig::Config>()>;
    explicit ShowConfigObservers(ConfigSource config);

    void AddConfigObserver(ConfigChangedObserver *observer);
    void RemoveConfigObserver(ConfigChangedObserver *observer);
    void NotifyConfig(const std::shared_ptr<LibConfig::Config> &config);

    void AddWarningsObserver(WarningsChangedObserver *observer);
    void RemoveWarningsObserver(WarningsChangedObserver *observer);
    void NotifyWarnings();

    // A DMX port is patched past the show's universes or used against its model's direction.
    static constexpr uint32_t kPortWarning = 1;
    // The universes use more channels than the show reserves.
    static constexpr uint32_t kChannelWarning = 4;
    uint32_t WarningFlags() const;
    static int64_t TotalChannelsUsed(const LibConfig::Config &config);

private:
    template <typename T> struct Observer {
        T *observer = nullptr;
        QPointer<QObject> guard;
        bool guarded = false;
        bool Alive() const { return !guarded || guard; }
    };
    template <typename T> static Observer<T> MakeObserver(T *observer);
    template <typename T> static void RemoveObserver(QList<Observer<T>> &list, T *observer);

    ConfigSource mConfig;
    QList<Observer<ConfigChangedObserver>> mConfigObservers;
    QList<Observer<WarningsChangedObserver>> mWarningsObservers;
};
