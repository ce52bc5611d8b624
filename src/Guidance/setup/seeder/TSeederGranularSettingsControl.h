#ifndef TSEEDERGRANULARSETTINGSCONTROL_H
#define TSEEDERGRANULARSETTINGSCONTROL_H

#include "TBaseChannelInlineProperty.h"

// The per-tank settings of the granular metering control. Only tanks whose metering
// drive is regulated get a tab, and two tanks share settings only when their drives
// are of one kind; stored links are checked whenever the page is shown.
class TSeederGranularSettingsControl : public TBaseChannelInlineProperty
{
    Q_OBJECT

public:
    // Whether the tank has a metering drive assigned (parameter 6852 + channel).
    static bool HasMeteringDrive(int channel);

    int GetProductKind() override { return 2; }
    // The control settings are not offered yet: the group has no rows and keeps nothing.
    std::vector<TEditProperty> GetProperties() override { return m_properties; }
    void RestoreChannel(int) override {}
    std::vector<TEditProperty> GetChannelProperties(int) override { return m_properties; }
    void SetPropertyValue(int, int, float) override { emit SignalRefreshProperty(); }
    void StoreChannel(int, bool, int) override {}
    bool SupportsChannelLinks() override { return true; }
    EParamID GetLinkParameterBase() override { return EParamID(16415); }
    bool ValidateLinksOnShow() override { return true; }
    bool CanLinkChannels(int a, int b) override;
    bool UsesChannelTabFilter() override { return true; }
    bool IsChannelTabAllowed(int channel) override;
    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12094); }
};

#endif
