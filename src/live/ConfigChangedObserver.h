#pragma once

namespace LibConfig {
class Config;
}

// Hears from an editor window that its show configuration changed. Implementers are QObjects.
class ConfigChangedObserver {
public:
    virtual ~ConfigChangedObserver() = default;
    virtual void ConfigChanged(const LibConfig::Config *config) = 0;
};
