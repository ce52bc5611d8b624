#ifndef TSEEDERSETTINGSCONTROLVALVE_H
#define TSEEDERSETTINGSCONTROLVALVE_H

#include "TBaseChannelInlineProperty.h"

// The per-tank control valve settings of a seeder's liquid products. Tanks can take
// another tank's settings; which product and parameters is the leaf's.
class TSeederSettingsControlValve : public TBaseChannelInlineProperty
{
    Q_OBJECT

public:
    // The valve settings are not offered yet: the group has no rows and keeps nothing.
    std::vector<TEditProperty> GetProperties() override { return m_properties; }
    void RestoreChannel(int) override {}
    std::vector<TEditProperty> GetChannelProperties(int) override { return m_properties; }
    void SetPropertyValue(int, int, float) override { emit SignalRefreshProperty(); }
    void StoreChannel(int, bool, int) override {}
    bool SupportsChannelLinks() override { return true; }
};

#endif
