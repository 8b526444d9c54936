#pragma once

// Settings panels with work of their own when their edits are applied or reverted, beyond storing
// or re-reading their configuration file.
class ApplyRevertDelegate {
public:
    virtual ~ApplyRevertDelegate() = default;
    virtual void DoApply() = 0;
    virtual void DoRevert() = 0;
};
