#ifndef TSEEDERGRANULARSETTINGSDRIVE_H
#define TSEEDERGRANULARSETTINGSDRIVE_H

#include "TBaseChannelInlineProperty.h"

// The per-tank settings of the granular metering drives. Only tanks that have a
// metering drive get a tab.
class TSeederGranularSettingsDrive : public TBaseChannelInlineProperty
{
    Q_OBJECT

public:
    int GetProductKind() override { return 2; }
    // The drive settings are not offered yet: the group has no rows and keeps nothing.
    std::vector<TEditProperty> GetProperties() override { return m_properties; }
    void RestoreChannel(int) override {}
    std::vector<TEditProperty> GetChannelProperties(int) override { return m_properties; }
    void SetPropertyValue(int, int, float) override { emit SignalRefreshProperty(); }
    void StoreChannel(int, bool, int) override {}
    bool SupportsChannelLinks() override { return true; }
    EParamID GetLinkParameterBase() override { return EParamID(16405); }
    bool UsesChannelTabFilter() override { return true; }
    bool IsChannelTabAllowed(int channel) override;
    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12094); }
};

#endif
