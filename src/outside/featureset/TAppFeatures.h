#ifndef TAPPFEATURES_H
#define TAPPFEATURES_H

#include <QReadWriteLock>

#include <set>

// A feature of the console. Features are known by number only.
enum EFeature : int
{
};

// The console's feature set: which features are switched on. Any thread may ask.
class TAppFeatures
{
public:
    TAppFeatures() = default;
    virtual ~TAppFeatures() = default;

    TAppFeatures(const TAppFeatures &) = delete;
    TAppFeatures &operator=(const TAppFeatures &) = delete;

    virtual bool IsEnabled(EFeature feature) const;
    virtual void SetEnabled(EFeature feature, bool on);

private:
    mutable QReadWriteLock m_lock;
    std::set<int> m_enabled;
};

#endif
