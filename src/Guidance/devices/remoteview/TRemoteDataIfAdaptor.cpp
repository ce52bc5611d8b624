#include "TRemoteDataIfAdaptor.h"

#include "TRemoteViewAdaptorCalls.h"

using RemoteViewAdaptorCalls::AnyApplication;
using RemoteViewAdaptorCalls::Ask;
using RemoteViewAdaptorCalls::Forward;
using RemoteViewAdaptorCalls::IsCallerAllowed;

TRemoteDataIfAdaptor::TRemoteDataIfAdaptor(QObject *manager)
    : QDBusAbstractAdaptor(manager)
{
    setAutoRelaySignals(true);
}

void TRemoteDataIfAdaptor::SetApplicationRate(double applicationRate)
{
    if (!IsCallerAllowed(parent(), AnyApplication))
        return;
    Forward(parent(), "SetApplicationRate", Q_ARG(double, applicationRate));
}

void TRemoteDataIfAdaptor::SetDateTime(int year, int month, int day, int hours, int minutes, int seconds)
{
    if (!IsCallerAllowed(parent(), AnyApplication))
        return;
    Forward(parent(), "SetDateTime", Q_ARG(int, year), Q_ARG(int, month), Q_ARG(int, day), Q_ARG(int, hours), Q_ARG(int, minutes), Q_ARG(int, seconds));
}

void TRemoteDataIfAdaptor::SetDate(int year, int month, int day)
{
    if (!IsCallerAllowed(parent(), AnyApplication))
        return;
    Forward(parent(), "SetDate", Q_ARG(int, year), Q_ARG(int, month), Q_ARG(int, day));
}

void TRemoteDataIfAdaptor::SetTime(int hours, int minutes, int seconds)
{
    if (!IsCallerAllowed(parent(), AnyApplication))
        return;
    Forward(parent(), "SetTime", Q_ARG(int, hours), Q_ARG(int, minutes), Q_ARG(int, seconds));
}

void TRemoteDataIfAdaptor::SetFuelConsumption(double LitresPerHour)
{
    if (!IsCallerAllowed(parent(), AnyApplication))
        return;
    Forward(parent(), "SetFuelConsumption", Q_ARG(double, LitresPerHour));
}

double TRemoteDataIfAdaptor::GetRequestedApplicationRate()
{
    return Ask<double>(parent(), "GetRequestedApplicationRate");
}

double TRemoteDataIfAdaptor::GetApplicationRate()
{
    return Ask<double>(parent(), "GetApplicationRate");
}

bool TRemoteDataIfAdaptor::IsVRCMapLoaded()
{
    return Ask<bool>(parent(), "IsVRCMapLoaded");
}

QString TRemoteDataIfAdaptor::GetVRCMapType(int channel)
{
    return Ask<QString>(parent(), "GetVRCMapType", Q_ARG(int, channel));
}

QString TRemoteDataIfAdaptor::GetVRCMapChannelName(int channel)
{
    return Ask<QString>(parent(), "GetVRCMapChannelName", Q_ARG(int, channel));
}

QString TRemoteDataIfAdaptor::GetVRCMapSource(int channel)
{
    return Ask<QString>(parent(), "GetVRCMapSource", Q_ARG(int, channel));
}

QString TRemoteDataIfAdaptor::GetVRCMapAttribute(int channel)
{
    return Ask<QString>(parent(), "GetVRCMapAttribute", Q_ARG(int, channel));
}

QString TRemoteDataIfAdaptor::GetVRCMapUnits(int channel)
{
    return Ask<QString>(parent(), "GetVRCMapUnits", Q_ARG(int, channel));
}

double TRemoteDataIfAdaptor::GetVRCMapSetRate(int channel)
{
    return Ask<double>(parent(), "GetVRCMapSetRate", Q_ARG(int, channel));
}

double TRemoteDataIfAdaptor::GetVRCMapApplicationRate(int channel)
{
    return Ask<double>(parent(), "GetVRCMapApplicationRate", Q_ARG(int, channel));
}

bool TRemoteDataIfAdaptor::IsMasterSwitchAvailable()
{
    return Ask<bool>(parent(), "IsMasterSwitchAvailable");
}

bool TRemoteDataIfAdaptor::IsMasterSwitchEnabled()
{
    return Ask<bool>(parent(), "IsMasterSwitchEnabled");
}

bool TRemoteDataIfAdaptor::IsApproachingHeadland()
{
    return Ask<bool>(parent(), "IsApproachingHeadland");
}

QDateTime TRemoteDataIfAdaptor::GetDateTime()
{
    return Ask<QDateTime>(parent(), "GetDateTime");
}

QDate TRemoteDataIfAdaptor::GetDate()
{
    return Ask<QDate>(parent(), "GetDate");
}

QTime TRemoteDataIfAdaptor::GetTime()
{
    return Ask<QTime>(parent(), "GetTime");
}

double TRemoteDataIfAdaptor::GetFuelConsumption()
{
    return Ask<double>(parent(), "GetFuelConsumption");
}

double TRemoteDataIfAdaptor::GetFuelConsumptionTotal()
{
    return Ask<double>(parent(), "GetFuelConsumptionTotal");
}

double TRemoteDataIfAdaptor::GetFuelConsumptionPerHour()
{
    return Ask<double>(parent(), "GetFuelConsumptionPerHour");
}

double TRemoteDataIfAdaptor::GetFuelConsumptionPerHa()
{
    return Ask<double>(parent(), "GetFuelConsumptionPerHa");
}

double TRemoteDataIfAdaptor::GetFuelConsumptionPerKm()
{
    return Ask<double>(parent(), "GetFuelConsumptionPerKm");
}

double TRemoteDataIfAdaptor::GetCoverageArea()
{
    return Ask<double>(parent(), "GetCoverageArea");
}

double TRemoteDataIfAdaptor::GetBoundaryArea()
{
    return Ask<double>(parent(), "GetBoundaryArea");
}

double TRemoteDataIfAdaptor::GetRemainingArea()
{
    return Ask<double>(parent(), "GetRemainingArea");
}

double TRemoteDataIfAdaptor::GetDistanceTravelled()
{
    return Ask<double>(parent(), "GetDistanceTravelled");
}

double TRemoteDataIfAdaptor::GetTotalHours()
{
    return Ask<double>(parent(), "GetTotalHours");
}

double TRemoteDataIfAdaptor::GetProductiveHours()
{
    return Ask<double>(parent(), "GetProductiveHours");
}

double TRemoteDataIfAdaptor::GetAverageProductivity()
{
    return Ask<double>(parent(), "GetAverageProductivity");
}

double TRemoteDataIfAdaptor::GetTimeToFinish()
{
    return Ask<double>(parent(), "GetTimeToFinish");
}

QString TRemoteDataIfAdaptor::GetClient()
{
    return Ask<QString>(parent(), "GetClient");
}

QString TRemoteDataIfAdaptor::GetFarm()
{
    return Ask<QString>(parent(), "GetFarm");
}

QString TRemoteDataIfAdaptor::GetField()
{
    return Ask<QString>(parent(), "GetField");
}

QString TRemoteDataIfAdaptor::GetJobName()
{
    return Ask<QString>(parent(), "GetJobName");
}

double TRemoteDataIfAdaptor::GetImplementWidth()
{
    return Ask<double>(parent(), "GetImplementWidth");
}

bool TRemoteDataIfAdaptor::IsUSBStoragePresent()
{
    return Ask<bool>(parent(), "IsUSBStoragePresent");
}

QString TRemoteDataIfAdaptor::GetLanguage()
{
    return Ask<QString>(parent(), "GetLanguage");
}

QString TRemoteDataIfAdaptor::GetLanguageExtension()
{
    return Ask<QString>(parent(), "GetLanguageExtension");
}

int TRemoteDataIfAdaptor::GetUnits()
{
    return Ask<int>(parent(), "GetUnits");
}

int TRemoteDataIfAdaptor::GetLatLongFormat()
{
    return Ask<int>(parent(), "GetLatLongFormat");
}

int TRemoteDataIfAdaptor::GetPressureUnits()
{
    return Ask<int>(parent(), "GetPressureUnits");
}

int TRemoteDataIfAdaptor::GetAreaUnits()
{
    return Ask<int>(parent(), "GetAreaUnits");
}

int TRemoteDataIfAdaptor::GetDryProductVolumeUnits()
{
    return Ask<int>(parent(), "GetDryProductVolumeUnits");
}

int TRemoteDataIfAdaptor::GetDryDensityUnits()
{
    return Ask<int>(parent(), "GetDryDensityUnits");
}

int TRemoteDataIfAdaptor::GetLiquidProductUnits()
{
    return Ask<int>(parent(), "GetLiquidProductUnits");
}

bool TRemoteDataIfAdaptor::IsGPSLost()
{
    return Ask<bool>(parent(), "IsGPSLost");
}

int TRemoteDataIfAdaptor::GetGPSSatelites()
{
    return Ask<int>(parent(), "GetGPSSatelites");
}

int TRemoteDataIfAdaptor::GetGPSAccuracy()
{
    return Ask<int>(parent(), "GetGPSAccuracy");
}

double TRemoteDataIfAdaptor::GetGPSSpeedMetersSecond()
{
    return Ask<double>(parent(), "GetGPSSpeedMetersSecond");
}

bool TRemoteDataIfAdaptor::IsGPSSpeedReversed()
{
    return Ask<bool>(parent(), "IsGPSSpeedReversed");
}

double TRemoteDataIfAdaptor::GetGPSLatitudeDegrees()
{
    return Ask<double>(parent(), "GetGPSLatitudeDegrees");
}

double TRemoteDataIfAdaptor::GetGPSLongitudeDegrees()
{
    return Ask<double>(parent(), "GetGPSLongitudeDegrees");
}

double TRemoteDataIfAdaptor::GetGPSNorthingMeters()
{
    return Ask<double>(parent(), "GetGPSNorthingMeters");
}

bool TRemoteDataIfAdaptor::IsGPSNorthernHemisphere()
{
    return Ask<bool>(parent(), "IsGPSNorthernHemisphere");
}

double TRemoteDataIfAdaptor::GetGPSEastingMeters()
{
    return Ask<double>(parent(), "GetGPSEastingMeters");
}

int TRemoteDataIfAdaptor::GetGPSZone()
{
    return Ask<int>(parent(), "GetGPSZone");
}

double TRemoteDataIfAdaptor::GetGPSHeadingDegrees()
{
    return Ask<double>(parent(), "GetGPSHeadingDegrees");
}

double TRemoteDataIfAdaptor::GetGPSAltitudeMeters()
{
    return Ask<double>(parent(), "GetGPSAltitudeMeters");
}

double TRemoteDataIfAdaptor::GetRoll()
{
    return Ask<double>(parent(), "GetRoll");
}

double TRemoteDataIfAdaptor::GetPitch()
{
    return Ask<double>(parent(), "GetPitch");
}

double TRemoteDataIfAdaptor::GetCrossTrackError()
{
    return Ask<double>(parent(), "GetCrossTrackError");
}

int TRemoteDataIfAdaptor::GetSwath()
{
    return Ask<int>(parent(), "GetSwath");
}

bool TRemoteDataIfAdaptor::IsSwathValid()
{
    return Ask<bool>(parent(), "IsSwathValid");
}
