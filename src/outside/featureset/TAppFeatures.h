#ifndef TAPPFEATURES_H
#define TAPPFEATURES_H

#include "EFeature.h"
#include "SRateSectionCapabilities.h"

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <set>
#include <vector>

class TAppConfigurationFeatureFilterInterface;
class TBrandSpecifics;
class TConsoleCharacteristics;

// The console's feature set: which features the console has (available), which are
// switched on (enabled), and what the program's configuration filter forces on or
// off. The console's features are listed in "Features.ini" on the internal drive:
//   [Features]
//   Available=0,2,44
//   Enabled=0,2
//   MaximiseMiniviewSoundEffect=false
//   [Capabilities]
//   SeederSupported=true, SpreaderSupported=true, SprayerSupported=true,
//   MaxSpreaderBins=8, MaxSprayerTanks=9, MaxSeederTanks=9, MaxSectionControlECUs=6,
//   MaxSections=64     (one key each; these are the values without the group)
//   [Receivers]
//   Available=3,4,6    (receiver types the console may use, parameter 12570's values)
//   Default=4
//   [Parents]
//   61=64        (feature 61 needs feature 64 enabled)
//   [SteeringControllers]
//   Available=0,2 (steering controller models offered, in display order)
// What the console enables and disables is kept in that file's Enabled key at once, so
// the next start reads the set back. Any thread may ask.
class TAppFeatures : public QObject
{
    Q_OBJECT

public:
    // An empty set: nothing available or enabled, no filter.
    TAppFeatures();
    // The console's set, read from the internal drive; it owns the filter.
    TAppFeatures(TConsoleCharacteristics *console, TBrandSpecifics *brand,
                 std::unique_ptr<TAppConfigurationFeatureFilterInterface> filter);
    ~TAppFeatures() override;

    // A force-disabled feature is neither available nor enabled; a force-enabled one
    // is both.
    virtual bool IsAvailable(EFeature feature) const;
    virtual bool IsEnabled(EFeature feature) const;
    virtual bool IsVisible(EFeature feature) const;
    virtual bool IsForceEnabled(EFeature feature) const;
    virtual void SetEnabled(EFeature feature, bool on);

    // The parents of the feature that are not enabled and so hold it off.
    std::vector<EFeature> GetDisabledParents(EFeature feature) const;

    // The receiver types this console may use, in the listed order, and the one it
    // falls back to (the console's own receiver, 4, unless the list names another).
    virtual QList<int> GetAvailableReceivers() const;
    virtual int GetDefaultReceiver() const;

    virtual SRateSectionCapabilities GetRateSectionCapabilities() const;

    // The filter reads the configuration once it is available, and again on each refresh.
    void SetConfigManagerAvailable(bool available);
    void RefreshAppConfigFeatures();

    bool UseMaximiseMiniviewSoundEffect() const { return m_MaximiseMiniviewSoundEffect; }
    // Whether an ISOBUS implement's section control status also follows automatic
    // section control, and the GPS fix ("Features.ini" keys of the same names).
    bool UseISOBUSSCSDependsOnASC() const { return m_ISOBUSSCSDependsOnASC; }
    bool UseISOBUSSCSDependsOnGPS() const { return m_ISOBUSSCSDependsOnGPS; }
    // An ISOBUS implement brings its own master switch, so the console offers no virtual
    // one ("Features.ini" key ISOBUSNoVirtualMaster).
    bool UseISOBUSNoVirtualMaster() const { return m_ISOBUSNoVirtualMaster; }
    // Whether the setup offers no product pages, or no master-switch page ("Features.ini"
    // keys HideProductsSetup and HideMasterSwitchSetup).
    virtual bool HideProductsSetup() const { return m_HideProductsSetup; }
    virtual bool HideMasterSwitchSetup() const { return m_HideMasterSwitchSetup; }
    // Whether the units page offers only the units an ISOBUS implement knows
    // ("Features.ini" key HideNonISOBUSUnits).
    virtual bool HideNonISOBUSUnits() const { return m_HideNonISOBUSUnits; }
    void SetHideNonISOBUSUnits(bool hide) { m_HideNonISOBUSUnits = hide; }
    // The product kinds the console keeps products of (0 granular, 1 liquid, 2 NH3), by
    // the implements it may control: liquids for sprayers and seeders, granular products
    // for spreaders and seeders, NH3 for seeders.
    virtual QSet<int> GetSupportedProducts() const;
    // The drill fold (feature 46) is switched on and the active implement is a seeder.
    bool IsSeederDrillFoldAllowedOnCurrentImplement() const;
    TBrandSpecifics *GetBrandSpecifics() const { return m_Brand; }
    TConsoleCharacteristics *GetConsoleCharacteristics() const { return m_Console; }
    // The guidance modes (0 AB lines to 6 guide-lock) whose features are enabled, in
    // mode order: features 80 to 85 for modes 0 to 5, feature 86 for guide-lock.
    QList<int> GetEnabledGuidanceModes() const;
    // The CAN device name of the hard-key box's bus.
    QString GetECUISOVDCName() const { return m_ECUISOVDCName; }
    void SetECUISOVDCName(const QString &name) { m_ECUISOVDCName = name; }
    // The steering controller models this console offers, in display order; none
    // unless the console's list names them.
    virtual QList<int> GetAvailableSteeringControllers() const;

signals:
    void FeaturesEnabledChanged(const std::set<EFeature> &features);

protected:
    // A set made without the console's files may still speak for a brand.
    void SetBrandSpecifics(TBrandSpecifics *brand) { m_Brand = brand; }
    void SetConsoleCharacteristics(TConsoleCharacteristics *console) { m_Console = console; }

private:
    bool IsEnabledLocked(EFeature feature) const;
    void StoreEnabled(const std::set<EFeature> &enabled);

    TConsoleCharacteristics *m_Console = nullptr;
    TBrandSpecifics *m_Brand = nullptr;
    std::unique_ptr<TAppConfigurationFeatureFilterInterface> m_Filter;
    bool m_MaximiseMiniviewSoundEffect = false;
    bool m_ISOBUSSCSDependsOnASC = false;
    bool m_ISOBUSSCSDependsOnGPS = false;
    bool m_ISOBUSNoVirtualMaster = false;
    bool m_HideProductsSetup = false;
    bool m_HideMasterSwitchSetup = false;
    bool m_HideNonISOBUSUnits = false;

    // The file the set was read from; empty for a set made without one, which keeps its
    // changes in memory.
    QString m_FileName;
    // Writers of the file, one at a time, in the order their changes were made.
    QMutex m_FileMutex;
    mutable QReadWriteLock m_lock;
    std::set<EFeature> m_available;
    std::set<EFeature> m_enabled;
    std::map<EFeature, std::set<EFeature>> m_parents;
    std::set<EFeature> m_forceEnabled;
    std::set<EFeature> m_forceDisabled;
    QList<int> m_receivers;
    int m_defaultReceiver = 4;
    SRateSectionCapabilities m_capabilities;
    QString m_ECUISOVDCName = QStringLiteral("can2");
    QList<int> m_steeringControllers;
};

Q_DECLARE_METATYPE(std::set<EFeature>)

#endif
