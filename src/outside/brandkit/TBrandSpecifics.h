#ifndef TBRANDSPECIFICS_H
#define TBRANDSPECIFICS_H

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// What differs between the brands the console is sold under: names, version texts,
// resource and profile files, factory template folders and languages.
class TBrandSpecifics
{
public:
    // Brand numbers as "Console.ini" stores them.
    enum EBrand
    {
        BrandGeneric = 0,
        BrandBelvor = 1,
        BrandPartner = 2,
    };

    static bool IsKnownBrand(int brand);
    static bool IsOEMBrand(int brand);
    // Whether a console may be switched to the brand: an OEM brand belongs to its
    // maker's consoles alone.
    static bool IsBrandSelectable(int brand);

    TBrandSpecifics(int consoleType, int brand, int brandStatus);

    int GetConsoleType() const { return m_ConsoleType; }
    int GetBrand() const { return m_Brand; }
    int GetBrandStatus() const { return m_BrandStatus; }
    QString GetBrandName() const;
    // Whether the console runs the Tovan brand, whose consoles may change brand whatever
    // their brand status.
    bool IsTovan() const;

    QString GetSoftwareVersion() const;
    // The client and farm names that every field gets on a console without the client
    // and farm hierarchy.
    QString GetNoFieldHierarchyClientName() const;
    QString GetNoFieldHierarchyFarmName() const;
    // The software version alone, such as "0.1", as files and reports record it.
    QString GetSoftwareVersionBeautified() const;
    // The version as the About window shows it, such as "V0.1"; and the brand's notice
    // of rights.
    QString GetSoftwareRevisionBeautified() const;
    QString GetCopyright() const;

    // File names under the console's brand folder.
    QString GetBrandResource() const;
    QString GetBrandProfile() const;

    // Folder names of the factory templates, under the system's share folder.
    QString GetFactoryVehiclesFolder() const;
    QString GetFactoryImplementsFolder() const;
    QString GetFactoryImplementsPartBFolder() const;
    QString GetFactoryProductsFolder() const;

    // The brand's resources could not be loaded: the console runs with the generic look.
    void SetBrandMismatch() { m_BrandMismatch = true; }
    bool IsBrandMismatch() const { return m_BrandMismatch; }

    bool HasLegalDisclaimer() const;
    // The stage of this build of the software, fixed when it is built: a development,
    // an alpha or a beta build, or none of them for a release.
    bool IsDevBuild() const;
    bool IsAlphaBuild() const;
    bool IsBetaBuild() const;
    QStringList GetSupportedLanguages() const;
    // The brand's names of the console's own receiver and of the Sable-4 receiver.
    QString GetQuillonName() const;
    QString GetSable4Name() const;
    // Whether a boundary recorded inside a work region gets a headland around it.
    bool UseExclusionHeadlandsByDefault() const;
    // Whether the receiver link is kept alive by default; a brand that sets it true
    // imposes it at every start.
    bool GetGPSInputKeepAliveTimeEnabledDefault() const;
    // Whether the alarm for a silent hard-key unit is on by default.
    bool GetAlarmMMINoComsEnabledDefault() const;
    // The brand's name of the hard-key device, as its alarms name it.
    QString GetMMIName() const;
    // The names of the console's own health readings.
    QString GetInternalTemperatureName() const;
    QString GetBatteryVoltageName() const;
    // The brand's names of the console's ISOBUS virtual terminal: the full one and the
    // short one that messages use.
    QString GetVTName() const;
    QString GetVTInitialisedName() const;
    // The ISO 11783 manufacturer code the brand's virtual terminal announces.
    int GetISOManufacturerCode() const;
    // The vehicle types (parameter 12917's values) the brand's new-vehicle page offers; a
    // brand may narrow them, such as to its self-propelled sprayer (4) alone.
    QList<int> GetSupportedNewVehicleTypes() const { return m_NewVehicleTypes; }
    void SetSupportedNewVehicleTypes(const QList<int> &types) { m_NewVehicleTypes = types; }
    // What the brand says before a restart of the console (how to shut the machine down
    // first); empty for a brand that says nothing.
    QString GetShutdownAndRestartWarning() const;
    // The legal notice the operator acknowledges at start-up; empty for a brand that has
    // none. Whether its acknowledge button shows a tick instead of "YES".
    QString GetLegalDisclaimer() const;
    bool UseLegalDisclaimerTick() const;
    // What the brand's console serial numbers start with, such as "GEN".
    QString GetSerialNumberHeader() const;

    // Where a value button stands on the brand's picture of a self-propelled sprayer, in
    // picture coordinates, and whether it is shown; a coordinate of KeepDefaultPlace
    // leaves the button where the other pictures have it.
    struct SImageInfo
    {
        int x;
        int y;
        bool visible;
    };
    static constexpr int KeepDefaultPlace = -10000;
    // Eight entries: swath width, overlap, implement offset, inline offset, trailer
    // wheels offset, implement wheels offset, trailer offset, working length.
    void GetSPSprayerImplementImageInfo(SImageInfo info[8]) const;
    // Nine entries for the vehicle picture: wheelbase, GPS antenna, GPS steer, axle
    // height, GPS height, tow point, front hitch, track spacing, articulation point.
    void GetSPSprayerVehicleImageInfo(SImageInfo info[9]) const;

private:
    QString FolderName(const char *kind) const;

    int m_ConsoleType;
    int m_Brand;
    int m_BrandStatus;
    std::atomic<bool> m_BrandMismatch {false};
    QList<int> m_NewVehicleTypes {0, 1, 2, 3, 4, 5};
};

namespace BrandHelpers {

// The name of a brand number; "Unknown" for a number without a brand.
QString GetBrandName(int brand);

} // namespace BrandHelpers

#endif
