#include "ConsoleDrive.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace ConsoleDrive {

const char ImplementName[] = "Sprayer24";
const char JobName[] = "Wheat";

namespace {

const char VehicleName[] = "Tractor";

using SParameter = std::pair<int, QVariant>;

// The console's own settings: the receiver on the first serial port, taking any fix, AB-line guidance
// and a main map of the 800 x 600 panel that shows the grid and the coverage of the first boom,
// about a metre to the pixel.
const std::initializer_list<SParameter> ConsoleParameters = {
    {12568, 1}, {12569, 115200}, {12570, 3}, {12571, 2}, {12910, false}, {12730, 0},
    {12852, 800}, {12854, 600}, {12850, 0}, {12844, 1.0}, {12856, 0x11}, {12862, 0},
};

// The sprayer: no implement controller of its own, so the console works its sections;
// three booms side by side on the same axle, each as wide as the implement, switched by
// automatic section control without a field limit.
const std::initializer_list<SParameter> ImplementParameters = {
    {6564, 0}, {6565, 2}, {6581, true}, {6571, 0}, {6572, Booms}, {3, 1}, {12917, 2}, {72, 0}, {9131, 0},
};

bool Check(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool WriteImplement(const QString &drive)
{
    if (!QDir().mkpath(QFileInfo(ImplementProfile(drive)).absolutePath()))
        return false;
    QSettings profile(ImplementProfile(drive), QSettings::IniFormat);
    for (const SParameter &parameter : ImplementParameters)
        profile.setValue(QStringLiteral("Parameters/%1").arg(parameter.first), parameter.second);
    for (int boom = 0; boom < Booms; ++boom) {
        profile.setValue(QStringLiteral("Parameters/%1").arg(48 + boom), Sections);
        profile.setValue(QStringLiteral("Parameters/%1").arg(12 + boom), BoomWidth);
        profile.setValue(QStringLiteral("Parameters/%1").arg(73 + boom), 50);
        profile.setValue(QStringLiteral("Parameters/%1").arg(79 + boom), 50);
        for (int section = 0; section < Sections; ++section) {
            const auto element = [boom, section](int id) {
                return QStringLiteral("Indexed/%1_%2_%3").arg(id).arg(boom).arg(section);
            };
            profile.setValue(element(1633), SectionWidth);
            profile.setValue(element(4033), OnDelay);
            profile.setValue(element(5233), OffDelay);
        }
    }
    return Check(profile);
}

// The active implement, field and job, where the console keeps them between runs.
bool WriteActiveItems(const QString &drive)
{
    QSettings settings(drive + QStringLiteral("/SystemSettings.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Active/Implement"), QLatin1String(ImplementName));
    settings.setValue(QStringLiteral("Active/FieldPath"), FieldFolder(drive) + QStringLiteral("/North.ini"));
    settings.setValue(QStringLiteral("Active/JobFolder"), JobFolder(drive));
    return Check(settings);
}

} // namespace

QString FieldFolder(const QString &drive)
{
    return drive + QStringLiteral("/Clients/Farm/North");
}

QString JobFolder(const QString &drive)
{
    return FieldFolder(drive) + QStringLiteral("/Jobs/") + QLatin1String(JobName);
}

int JobFormatVersion(const QString &jobFile)
{
    const QFileInfo file(jobFile);
    const QSettings job(file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".ini"),
                        QSettings::IniFormat);
    return job.value(QStringLiteral("Parameters/13783"), 0).toInt();
}

QString ABLinePath(const QString &drive)
{
    return FieldFolder(drive) + QStringLiteral("/ABLines/First pass.ini");
}

bool WriteABLine(const QString &drive, double aLatitude, double aLongitude, double bLatitude, double bLongitude)
{
    if (!QDir().mkpath(FieldFolder(drive) + QStringLiteral("/ABLines")))
        return false;
    QSettings line(ABLinePath(drive), QSettings::IniFormat);
    line.setValue(QStringLiteral("APoint/Latitude"), aLatitude);
    line.setValue(QStringLiteral("APoint/Longitude"), aLongitude);
    line.setValue(QStringLiteral("BPoint/Latitude"), bLatitude);
    line.setValue(QStringLiteral("BPoint/Longitude"), bLongitude);
    // Complete: both points set, on the receiver's correction source.
    line.setValue(QStringLiteral("State"), 2);
    line.setValue(QStringLiteral("CorrectionSource"), 2);
    return Check(line);
}

bool Write(const QString &drive)
{
    QSettings console(drive + QStringLiteral("/Console.ini"), QSettings::IniFormat);
    console.setValue(QStringLiteral("Console/Brand"), 0);
    QSettings features(drive + QStringLiteral("/Features.ini"), QSettings::IniFormat);
    features.setValue(QStringLiteral("Features/Available"), QStringList({"0", "2", "14", "28"}));
    features.setValue(QStringLiteral("Features/Enabled"), QStringList({"14", "28"}));
    features.setValue(QStringLiteral("Receivers/Available"), QStringList({"3"}));
    QSettings store(drive + QStringLiteral("/Parameters.ini"), QSettings::IniFormat);
    for (const SParameter &parameter : ConsoleParameters)
        store.setValue(QStringLiteral("Parameters/%1").arg(parameter.first), parameter.second);
    return Check(console) && Check(features) && Check(store) && WriteImplement(drive) && WriteActiveItems(drive)
        && QDir().mkpath(JobFolder(drive));
}

QString ImplementProfile(const QString &drive)
{
    return drive + QStringLiteral("/Implements/") + QLatin1String(ImplementName) + QLatin1Char('/')
        + QLatin1String(ImplementName) + QStringLiteral(".ini");
}

bool LeaveSectionsToTheImplement(const QString &drive)
{
    QSettings profile(ImplementProfile(drive), QSettings::IniFormat);
    profile.setValue(QStringLiteral("Parameters/6581"), false);
    return Check(profile);
}

bool FollowTheConsoleMasterSwitch(const QString &drive)
{
    QSettings profile(ImplementProfile(drive), QSettings::IniFormat);
    profile.setValue(QStringLiteral("Parameters/6513"), true);
    QSettings settings(drive + QStringLiteral("/SystemSettings.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Active/Vehicle"), QLatin1String(VehicleName));
    return Check(profile) && Check(settings);
}

bool SetBrand(const QString &drive, int brand)
{
    QSettings console(drive + QStringLiteral("/Console.ini"), QSettings::IniFormat);
    console.setValue(QStringLiteral("Console/Brand"), brand);
    return Check(console);
}

bool WriteForTheProgram(const QString &drive)
{
    return Write(drive) && SetBrand(drive, BrandWithoutLegalNotice) && FollowTheConsoleMasterSwitch(drive);
}

} // namespace ConsoleDrive
