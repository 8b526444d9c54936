#pragma once
#include <memory>

namespace LibConfig {
class Config;
}

// Told the show's configuration tree whenever the editor window has a new one.
class ConfigChangedObserver {
public:
    virtual ~ConfigChangedObserver() = default;
    virtual void ConfigChanged(const std::shared_ptr<LibConfig::Config> &config) = 0;
};
