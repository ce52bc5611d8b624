// The console's settings files of any content on a fresh internal drive, read by every
// reader in the order a start-up and a job take them: the configuration store and the
// active items, the global settings with the colour scheme, the light bar, the feature
// set with its configuration filter, the active implement's profile (bound, and asked
// for single values), the job's profile, and the implement profile of a boom's path.
// Then every value read is asked for, the feature set refreshed, and the global
// settings stored back as the console stores them.
//
// Input: the files in this order, split at FuzzSupport::FileSeparator: Parameters.ini,
// SystemSettings.ini, Settings.ini, Features.ini, Console.ini, the implement profile,
// the job profile, the boom's implement profile. A file the input leaves out is missing.

#include "FuzzSupport.h"
#include "TAppConfigurationFeatureFilter.h"
#include "TAppFeatures.h"
#include "TBaseParamGetter.h"
#include "TBrandSpecifics.h"
#include "TColorSettingsProxy.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TProfile.h"
#include "TSettings.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QSettings>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>

namespace {

using namespace FuzzSupport;

enum EFile
{
    ParametersFile,
    SystemSettingsFile,
    SettingsFile,
    FeaturesFile,
    ConsoleFile,
    ImplementProfileFile,
    JobProfileFile,
    PathProfileFile,
    FileCount
};

const char DriveVariable[] = "AGTERM_INTERNAL_DRIVE";
const QString DefaultImplement = QStringLiteral("Seeder");
const QString DefaultVehicle = QStringLiteral("Tractor");
// The tank profile the store's file keeps values of.
const QString TankChannelName = QStringLiteral("Main tank");
const QString TankImplementId = QStringLiteral("{6f1c2a4e-0000-4000-8000-000000000001}");
const QString JobProfile = QStringLiteral("Jobs/Field 1/Field 1.ini");
// A file names a few dozen parameters; more are asked for no differently.
constexpr int MaximumKeys = 64;
constexpr int FeatureCount = 100;

QString FileName(int file)
{
    switch (file) {
    case ParametersFile: return QStringLiteral("Parameters.ini");
    case SystemSettingsFile: return TSystemSettingsProxy::SettingsFileName;
    case SettingsFile: return QStringLiteral("Settings.ini");
    case FeaturesFile: return QStringLiteral("Features.ini");
    case ConsoleFile: return QStringLiteral("Console.ini");
    default: return QString();
    }
}

// The parameter numbers and indexed elements that a file names, taken from its text:
// "12=..." and "1633_0_2=...", in any group.
struct SKeys
{
    std::set<int> ids;
    std::set<std::tuple<int, int, int>> elements;
};

void ScanKeys(const QByteArray &text, SKeys &keys)
{
    for (const QByteArray &line : text.split('\n')) {
        if (int(keys.ids.size() + keys.elements.size()) >= MaximumKeys)
            return;
        const int equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QList<QByteArray> parts = line.left(equals).trimmed().split('_');
        bool valid = parts.size() == 1 || parts.size() == 3;
        int numbers[3] = {};
        for (int i = 0; valid && i < parts.size(); ++i)
            numbers[i] = parts[i].toInt(&valid);
        if (!valid)
            continue;
        if (parts.size() == 1)
            keys.ids.insert(numbers[0]);
        else
            keys.elements.insert({numbers[0], numbers[1], numbers[2]});
    }
}

// The active items back to none, without a drive to store them on, so that no input
// inherits those of the one before.
void ClearActiveItems()
{
    qunsetenv(DriveVariable);
    TSystemSettingsProxy items;
    items.SetActiveJobFolder(QString());
    items.SetActiveFieldPath(QString());
    items.SetActiveImplement(QString());
    items.SetActiveVehicle(QString());
    items.SetActiveABLinePath(QString());
    items.SetActivePivotPath(QString());
    items.SetActiveCurvePath(QString());
    items.SetCFFRoot(QString());
    items.SetLowFlashRecordingOff(false);
    items.SetLowRAMRecordingOff(false);
}

void TouchActiveItems()
{
    const TSystemSettingsProxy items;
    Touch(items.GetActiveJobFolder());
    Touch(items.GetActiveJob());
    Touch(items.GetActiveJobPath());
    Touch(items.GetActiveCoveragePath());
    Touch(items.GetActivePerPointDataJobPath());
    Touch(items.GetActiveABLinePath());
    Touch(items.GetActivePivotPath());
    Touch(items.GetActiveCurvePath());
    Touch(items.GetActiveFieldPath());
    Touch(items.GetActiveImplement());
    Touch(items.GetActiveImplementPath());
    Touch(items.GetActiveVehicle());
    Touch(items.GetCFFRoot());
}

void TouchColour(const QColor &colour)
{
    Touch(double(colour.rgba()));
}

void TouchColours()
{
    TouchColour(TColorSettingsProxy::GetBackgroundColor());
    TouchColour(TColorSettingsProxy::GetMapColor());
    TouchColour(TColorSettingsProxy::GetGridColor());
    TouchColour(TColorSettingsProxy::GetVehicleColor());
    TouchColour(TColorSettingsProxy::GetCrossHairsColor());
    TouchColour(TColorSettingsProxy::GetTrackColor());
    TouchColour(TColorSettingsProxy::GetExternalBoundaryColor());
    TouchColour(TColorSettingsProxy::GetInactiveBoundariesColor());
}

void TouchFeatures(const TAppFeatures &features)
{
    for (int i = 0; i < FeatureCount; ++i) {
        const EFeature feature = static_cast<EFeature>(i);
        Touch(double(features.IsAvailable(feature)) + double(features.IsEnabled(feature))
              + double(features.IsVisible(feature)) + double(features.IsForceEnabled(feature)));
        Touch(double(features.GetDisabledParents(feature).size()));
    }
    for (int receiver : features.GetAvailableReceivers())
        Touch(double(receiver));
    Touch(double(features.GetDefaultReceiver()));
    const SRateSectionCapabilities capabilities = features.GetRateSectionCapabilities();
    Touch(double(capabilities.seederSupported) + double(capabilities.spreaderSupported)
          + double(capabilities.sprayerSupported) + double(capabilities.maxSpreaderBins)
          + double(capabilities.maxSprayerTanks) + double(capabilities.maxSeederTanks)
          + double(capabilities.maxSectionControlECUs) + double(capabilities.maxSections));
    Touch(double(features.UseMaximiseMiniviewSoundEffect()));
}

void TouchParams(const TConfigManager &config, const SKeys &keys, const QString &implementProfile)
{
    for (int id : keys.ids) {
        Touch(config.GetParam(EParamID(id)));
        Touch(double(config.HasParam(EParamID(id))));
        Touch(config.GetParamFromFile(EParamID(id), implementProfile));
        Touch(double(config.IsParamInFile(EParamID(id), implementProfile)));
        Touch(double(config.GetParamKind(EParamID(id))));
    }
    for (int index = 0; index < 10; ++index)
        Touch(config.GetTankProfileValue(TankChannelName, {0, 7, TankImplementId}, index));
    for (const auto &element : keys.elements)
        Touch(config.GetParamIndexed2(EParamID(std::get<0>(element)), std::get<1>(element), std::get<2>(element)));
}

void TouchProfile(const TBaseParamGetter &profile, const SKeys &keys)
{
    for (int id : keys.ids) {
        Touch(profile.GetParam(EParamID(id)));
        Touch(double(profile.HasParam(EParamID(id))));
    }
}

// A path below the drive; anything else is left alone, so that no input has the fuzzer
// write outside its own folder.
bool IsBelow(const QString &path, const QString &drive)
{
    return !path.isEmpty() && QDir::cleanPath(path).startsWith(QDir::cleanPath(drive) + QLatin1Char('/'));
}

// Settings files as the console writes them: the store with values of several kinds,
// the active items, the global settings with colours and composite values, the brand and
// light bar, a profile written value by value and one bound and changed through the store.
// The feature list is written by the console's maker; it is laid out as its reader
// documents it.
std::vector<QByteArray> Seeds(const QString &folder)
{
    const QString drive = folder + QStringLiteral("/drive/");
    QDir().mkpath(drive);
    qputenv(DriveVariable, QFile::encodeName(drive));
    std::vector<QByteArray> files(FileCount);
    {
        TConfigManager config;
        config.SetStoreFile(drive + FileName(ParametersFile));
        config.SetParam(EParamID(12570), 6, false);
        config.SetParam(EParamID(12571), 2, false);
        config.SetParam(EParamID(6565), 17, false);
        config.SetParam(EParamID(12), 6.5, false);
        config.SetParam(EParamID(13001), QStringLiteral("Front tank"), false);
        config.SetParam(EParamID(13002), QStringList{QStringLiteral("A"), QStringLiteral("B")}, false);
        config.SetParam(EParamID(13003), QVariantList{QVariantList{1, 2}, 3.5}, false);
        config.SetParam(EParamID(13004), QByteArray("\x01\x02", 2), false);
        config.SetParam(EParamID(13005), QDateTime(QDate(2024, 5, 1), QTime(6, 30), Qt::UTC), false);
        config.SetTankProfileValue(TankChannelName, {0, 7, TankImplementId}, 4, 1.5);
        files[ParametersFile] = ReadFile(drive + FileName(ParametersFile));
    }
    {
        TSystemSettingsProxy items;
        items.SetActiveJobFolder(drive + QStringLiteral("Jobs/Field 1"));
        items.SetActiveFieldPath(drive + QStringLiteral("Clients/Farm/Field 1/Field 1.ini"));
        items.SetActiveImplement(DefaultImplement);
        items.SetActiveVehicle(DefaultVehicle);
        items.SetActiveABLinePath(drive + QStringLiteral("Guidance/line.ini"));
        items.SetActivePivotPath(drive + QStringLiteral("Guidance/pivot.ini"));
        items.SetActiveCurvePath(drive + QStringLiteral("Guidance/curve.crv"));
        items.SetCFFRoot(QStringLiteral("Clients"));
        files[SystemSettingsFile] = ReadFile(drive + FileName(SystemSettingsFile));
    }
    {
        TSettings settings;
        settings.Initialise();
        settings.SetValue(QStringLiteral("Colors/Map"), QStringLiteral("#3a4a28"));
        settings.SetValue(QStringLiteral("Colors/Track"), QStringLiteral("yellow"));
        settings.SetValue(QStringLiteral("Display/Brightness"), 80);
        settings.SetValue(QStringLiteral("Display/Origin"), QPoint(12, -4));
        settings.SetValue(QStringLiteral("Display/Recent"),
                          QVariantMap{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringList{QStringLiteral("x")}}});
        settings.Store();
        files[SettingsFile] = ReadFile(drive + FileName(SettingsFile));
    }
    {
        QSettings features(drive + FileName(FeaturesFile), QSettings::IniFormat);
        features.setValue(QStringLiteral("Features/Available"), QStringList{"0", "2", "14", "44", "61", "64"});
        features.setValue(QStringLiteral("Features/Enabled"), QStringList{"0", "2", "61"});
        features.setValue(QStringLiteral("Features/MaximiseMiniviewSoundEffect"), false);
        features.setValue(QStringLiteral("Capabilities/SprayerSupported"), true);
        features.setValue(QStringLiteral("Capabilities/MaxSprayerTanks"), 2);
        features.setValue(QStringLiteral("Capabilities/MaxSections"), 36);
        features.setValue(QStringLiteral("Receivers/Available"), QStringList{"3", "4", "6"});
        features.setValue(QStringLiteral("Receivers/Default"), 4);
        features.setValue(QStringLiteral("Parents/61"), QStringList{"64"});
        features.sync();
        files[FeaturesFile] = ReadFile(drive + FileName(FeaturesFile));
    }
    {
        QSettings console(drive + FileName(ConsoleFile), QSettings::IniFormat);
        console.setValue(QStringLiteral("Console/Brand"), int(TBrandSpecifics::BrandGeneric));
        console.setValue(QStringLiteral("Console/Lightbar"), true);
        console.sync();
        files[ConsoleFile] = ReadFile(drive + FileName(ConsoleFile));
    }
    {
        // A profile written value by value, then bound and changed through the store.
        std::unique_ptr<TBaseParamGetter> profile(
            TProfile::GetProfile(TProfile::ImplementProfile, DefaultImplement, DefaultVehicle));
        profile->SetParam(EParamID(12), 18.0);
        profile->SetParam(EParamID(48), 3);
        profile->SetParam(EParamID(6565), 5);
        profile->SetParam(EParamID(1633), 6.0);
        const QString path = static_cast<TProfile *>(profile.get())->GetFileName();
        files[PathProfileFile] = ReadFile(path);
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("Indexed/1633_0_0"), 6.0);
        TConfigManager config;
        config.SetProfilePath(TConfigManager::ImplementProfile, path);
        config.SetParam(EParamID(12), 18.5, false);
        config.SetParamIndexed(EParamID(1633), 0, 0, 6.5, false);
        files[ImplementProfileFile] = ReadFile(path);
        config.SetProfilePath(TConfigManager::ImplementProfile, QString());
        files[JobProfileFile] = files[ImplementProfileFile];
    }
    ClearActiveItems();
    return {JoinFiles(files), JoinFiles({files[ParametersFile], files[SystemSettingsFile]})};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const auto file = [&files](int i) { return size_t(i) < files.size() ? files[size_t(i)] : QByteArray(); };
    const auto has = [&files](int i) { return size_t(i) < files.size(); };

    ClearActiveItems();
    const TRunFolder run;
    const QString drive = run.Path() + QLatin1Char('/');
    qputenv(DriveVariable, QFile::encodeName(drive));
    for (int i = ParametersFile; i <= ConsoleFile; ++i) {
        if (has(i))
            run.Write(FileName(i), file(i));
    }

    // Start-up: the store and the active items, the global settings, the light bar and
    // the feature set.
    TConfigManager config;
    ConfigManager = &config;
    config.SetStoreFile(drive + FileName(ParametersFile));
    config.Restore();
    TSystemSettingsProxy::Restore();
    TouchActiveItems();

    TSettings settings;
    Settings = &settings;
    settings.Initialise();
    settings.Restore();
    config.SetSettings(&settings);
    TouchColours();

    TConsoleCharacteristics console;
    Touch(double(console.HasLightbar()));
    TBrandSpecifics brand(console.GetConsoleType(), TBrandSpecifics::BrandGeneric, 0);
    TAppFeatures features(&console, &brand, std::make_unique<TAppConfigurationFeatureFilter>());
    features.SetConfigManagerAvailable(true);

    // The active implement's profile where the active items put it, the job's, and the
    // implement profile of a boom's path by implement and vehicle.
    const TSystemSettingsProxy items;
    QString implementProfile = items.GetActiveImplementPath();
    if (!IsBelow(implementProfile, drive))
        implementProfile = drive + TSystemSettings::ImplementsFolder + QLatin1Char('/') + DefaultImplement
            + QLatin1Char('/') + DefaultImplement + TSystemSettings::IniExtension;
    if (has(ImplementProfileFile))
        run.Write(QDir(run.Path()).relativeFilePath(implementProfile), file(ImplementProfileFile));
    config.SetProfilePath(TConfigManager::ImplementProfile, implementProfile);
    const QString jobProfile = drive + JobProfile;
    if (has(JobProfileFile))
        run.Write(JobProfile, file(JobProfileFile));
    config.SetProfilePath(TConfigManager::JobProfile, jobProfile);
    features.RefreshAppConfigFeatures();

    QString implement = items.GetActiveImplement();
    QString vehicle = items.GetActiveVehicle();
    std::unique_ptr<TBaseParamGetter> profile(TProfile::GetProfile(TProfile::ImplementProfile, implement, vehicle));
    if (static_cast<TProfile *>(profile.get())->GetFileName().isEmpty()) {
        implement = DefaultImplement;
        vehicle = DefaultVehicle;
    }
    if (has(PathProfileFile)) {
        const std::unique_ptr<TBaseParamGetter> named(
            TProfile::GetProfile(TProfile::ImplementProfile, implement, vehicle));
        const QString path = static_cast<TProfile *>(named.get())->GetFileName();
        if (IsBelow(path, drive))
            run.Write(QDir(run.Path()).relativeFilePath(path), file(PathProfileFile));
    }
    profile.reset(TProfile::GetProfile(TProfile::ImplementProfile, implement, vehicle));

    // Every value read.
    SKeys stored;
    for (int i : {ParametersFile, ImplementProfileFile, JobProfileFile})
        ScanKeys(file(i), stored);
    TouchParams(config, stored, implementProfile);
    // The store holds a value its file named.
    if (std::any_of(stored.ids.begin(), stored.ids.end(), [&config](int id) { return config.HasParam(EParamID(id)); }))
        Taken();
    SKeys profileKeys;
    ScanKeys(file(PathProfileFile), profileKeys);
    TouchProfile(*profile, profileKeys);
    TouchFeatures(features);
    TouchActiveItems();
    settings.Store();

    config.SetSettings(nullptr);
    Settings = nullptr;
    ConfigManager = nullptr;
    ClearActiveItems();
    return 0;
}
