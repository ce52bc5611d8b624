#ifndef TFIXEDFEATURES_H
#define TFIXEDFEATURES_H

#include "FeatureQueries.h"
#include "SRateSectionCapabilities.h"
#include "TAppFeatures.h"

#include <set>

// A feature set with exactly the features a test gives it.
class TFixedFeatures : public TAppFeatures
{
public:
    explicit TFixedFeatures(std::set<int> available, std::set<int> enabled = {})
        : m_Available(std::move(available))
        , m_Enabled(std::move(enabled))
    {
    }
    bool IsAvailable(EFeature feature) const override { return m_Available.count(feature) != 0; }
    bool IsEnabled(EFeature feature) const override { return m_Enabled.count(feature) != 0; }
    SRateSectionCapabilities GetRateSectionCapabilities() const override { return capabilities; }

    void SetAvailable(std::set<int> available) { m_Available = std::move(available); }
    void SetEnabledSet(std::set<int> enabled) { m_Enabled = std::move(enabled); }
    void SetBrand(TBrandSpecifics *brand) { SetBrandSpecifics(brand); }
    void SetConsole(TConsoleCharacteristics *console) { SetConsoleCharacteristics(console); }

    // What the console may control; the feature file's defaults until a test changes them.
    SRateSectionCapabilities capabilities;

private:
    std::set<int> m_Available;
    std::set<int> m_Enabled;
};

// Makes a fixed feature set the application's for the lifetime of the object.
class ScopedFixedFeatures
{
public:
    explicit ScopedFixedFeatures(std::set<int> available, std::set<int> enabled = {})
        : features(std::move(available), std::move(enabled))
    {
        SetAppFeatures(&features);
    }
    ~ScopedFixedFeatures() { SetAppFeatures(nullptr); }
    ScopedFixedFeatures(const ScopedFixedFeatures &) = delete;
    ScopedFixedFeatures &operator=(const ScopedFixedFeatures &) = delete;

    TFixedFeatures features;
};

#endif
