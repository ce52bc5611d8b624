#ifndef TREMOTEDATAMANAGER_H
#define TREMOTEDATAMANAGER_H

#include <QDBusContext>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include <array>

// Publishes the console's working data (job, GPS, implement, units) to the remote-view
// applications. Every value is kept as last published, and a signal goes out when a
// value, or any value of a group published together, changes.
// The bus tells it who called (see TRemoteViewAdaptorCalls).
class TRemoteDataManager : public QObject, public QDBusContext
{
    Q_OBJECT

public:
    static constexpr int VRCChannelCount = 9;

    TRemoteDataManager();

    // Announces the data as ready, refreshes everything once, connects the sources and
    // starts refreshing the polled values every 500 ms.
    virtual void Initialise();
    bool IsInitialised() const { return m_Initialised; }
    const QTimer &GetRefreshTimer() const { return m_RefreshTimer; }
    // Whether the vehicle is in the headland, as the headland manager last reported.
    bool IsInHeadland() const { return m_InHeadland; }

signals:
    void ApproachingHeadland(bool isApproachingHeadland);
    void DateTimeChanged(QDateTime datetime);
    void ApplicationRateChanged(double setApplicationRate, double applicationRate);
    void MasterSwitchChanged(bool masterSwitchAvailable, bool masterSwitchEnabled);
    void VRCMapChanged(int channel, QString type, QString channel_name, QString source, QString attribute,
                       QString units);
    void VRCMapRateChanged(int channel, double set_rate, double application_rate);
    void VRCMapLoadedChanged(bool VRCMapLoaded);
    // A remote client set the application rate of the crop-sensor reader.
    void RemoteDataSetApplicationRate(double rate);
    void BoundaryAreaChanged(double boundaryArea);
    void DistanceTravelledChanged(double distanceTravelled);
    void JobStatusChanged(double coverageArea, double remainingArea, double productiveHours,
                          double averageProductivity, double timeToFinish);
    void TotalHoursChanged(double totalHours);
    void ClientChanged(QString client);
    void FarmChanged(QString farm);
    void FieldChanged(QString field);
    void JobNameChanged(QString jobName);
    void FuelStatusChanged(double fuelConsumption, double total, double perHour, double perHa, double perKm);
    void GPSPositionChanged(double latitude, double longitude, double northing, bool isNorthernHemisphere,
                            double easting, int zone);
    void GPSSpeedChanged(double speed, bool isSpeedReversed);
    void GPSAltitudeChanged(double altitude);
    void GPSHeadingChanged(double heading);
    void RollPitchChanged(double roll, double pitch);
    void GPSStatusChanged(int accuracy, int satelites, bool isLost);
    void ImplementWidthChanged(double width);
    void USBStoragePresent(bool storagePresent);
    void LanguageChanged(QString language, QString languageExtension);
    void UnitsChanged(int units, int latLongUnits, int pressureUnits, int areaUnits, int dryProductVolumeUnits,
                      int dryDensityUnits, int liquidProductUnits);
    void CrossTrackErrorChanged(double value);
    void SwathChanged(int value, bool valid);
    void RemoteDataReady();
    void FuelConsumptionChanged(double LitresPerHour);

public slots:
    // The rate as a remote client sets it, handed on unchanged to whoever reads it.
    void SetApplicationRate(double applicationRate) { emit RemoteDataSetApplicationRate(applicationRate); }
    // Handed to the console clock unchecked: the clock refuses what is impossible.
    void SetDateTime(int year, int month, int day, int hours, int minutes, int seconds);
    void SetDate(int year, int month, int day);
    void SetTime(int hours, int minutes, int seconds);
    void SetFuelConsumption(double LitresPerHour);

    double GetRequestedApplicationRate() const { return m_RequestedApplicationRate; }
    double GetApplicationRate() const { return m_ApplicationRate; }
    bool IsVRCMapLoaded() const { return m_VRCMapLoaded; }
    QString GetVRCMapType(int channel) const;
    QString GetVRCMapChannelName(int channel) const;
    QString GetVRCMapSource(int channel) const;
    QString GetVRCMapAttribute(int channel) const;
    QString GetVRCMapUnits(int channel) const;
    double GetVRCMapSetRate(int channel) const;
    double GetVRCMapApplicationRate(int channel) const;
    bool IsMasterSwitchAvailable() const { return m_MasterSwitchAvailable; }
    bool IsMasterSwitchEnabled() const { return m_MasterSwitchEnabled; }
    bool IsApproachingHeadland() const { return m_InHeadland; }
    QDateTime GetDateTime() const;
    QDate GetDate() const;
    QTime GetTime() const;
    // The fuel figures are read from the job at the call.
    double GetFuelConsumption() const;
    double GetFuelConsumptionTotal() const;
    double GetFuelConsumptionPerHour() const;
    double GetFuelConsumptionPerHa() const;
    double GetFuelConsumptionPerKm() const;
    double GetCoverageArea() const { return m_CoverageArea; }
    double GetBoundaryArea() const { return m_BoundaryArea; }
    double GetRemainingArea() const { return m_RemainingArea; }
    double GetDistanceTravelled() const { return m_DistanceTravelled; }
    double GetTotalHours() const { return m_TotalHours; }
    double GetProductiveHours() const { return m_ProductiveHours; }
    double GetAverageProductivity() const { return m_AverageProductivity; }
    double GetTimeToFinish() const { return m_TimeToFinish; }
    QString GetClient() const { return m_Client; }
    QString GetFarm() const { return m_Farm; }
    QString GetField() const { return m_Field; }
    QString GetJobName() const { return m_JobName; }
    double GetImplementWidth() const { return m_ImplementWidth; }
    bool IsUSBStoragePresent() const { return m_USBStoragePresent; }
    QString GetLanguage() const { return m_Language; }
    QString GetLanguageExtension() const { return m_LanguageExtension; }
    int GetUnits() const { return m_Units[UnitsIndex]; }
    int GetLatLongFormat() const { return m_Units[LatLongIndex]; }
    int GetPressureUnits() const { return m_Units[PressureIndex]; }
    int GetAreaUnits() const { return m_Units[AreaIndex]; }
    int GetShortDistanceUnits() const { return m_Units[ShortDistanceIndex]; }
    int GetDryProductVolumeUnits() const { return m_Units[DryVolumeIndex]; }
    int GetDryDensityUnits() const { return m_Units[DryDensityIndex]; }
    int GetLiquidProductUnits() const { return m_Units[LiquidIndex]; }
    bool IsGPSLost() const { return m_GPSLost; }
    int GetGPSSatelites() const { return m_Satellites; }
    int GetGPSAccuracy() const { return m_Accuracy; }
    double GetGPSSpeedMetersSecond() const { return m_Speed; }
    bool IsGPSSpeedReversed() const { return m_SpeedReversed; }
    double GetGPSLatitudeDegrees() const { return m_Latitude; }
    double GetGPSLongitudeDegrees() const { return m_Longitude; }
    double GetGPSNorthingMeters() const { return m_Northing; }
    bool IsGPSNorthernHemisphere() const { return m_NorthernHemisphere; }
    double GetGPSEastingMeters() const { return m_Easting; }
    int GetGPSZone() const { return m_Zone; }
    double GetGPSHeadingDegrees() const { return m_Heading; }
    double GetGPSAltitudeMeters() const { return m_Altitude; }
    double GetRoll() const { return m_Roll; }
    double GetPitch() const { return m_Pitch; }
    double GetCrossTrackError() const { return m_CrossTrackError; }
    int GetSwath() const { return m_Swath; }
    bool IsSwathValid() const { return m_SwathValid; }

    void OnEnterHeadland();
    void OnLeaveHeadland();
    void OnBoundaryChanged();
    void OnJobStatusChanged();
    void OnJobSettingsChanged();
    void OnMasterSwitchChanged();
    // The job's prescription channels with the rates the section-and-rate control engine
    // reports; nothing while no engine is loaded.
    void OnVRCMapChanged();
    void OnUSBPresent(bool enable);
    void OnGPSChanged();
    void OnFuelConsumptionChanged(double LitresPerHour);
    void OnGPSLost();
    void OnImplementWidthChanged();
    void OnLanguageChanged();
    void OnUnitsChanged();
    void OnSystemOffsetChanged();

private:
    enum EUnitIndex {
        UnitsIndex,
        LatLongIndex,
        PressureIndex,
        AreaIndex,
        ShortDistanceIndex,
        DryVolumeIndex,
        DryDensityIndex,
        LiquidIndex,
        UnitIndexCount
    };

    struct SVRCChannel
    {
        QString type;
        QString name;
        QString source;
        QString attribute;
        QString units;
        double setRate = 0;
        double applicationRate = 0;
    };

    bool IsJobReportable() const;
    const SVRCChannel &Channel(int channel) const;

    bool m_Initialised = false;
    bool m_InHeadland = false;
    QTimer m_RefreshTimer;

    double m_CoverageArea = 0;
    double m_RemainingArea = 0;
    double m_ProductiveHours = 0;
    double m_AverageProductivity = 0;
    double m_TimeToFinish = 0;
    double m_BoundaryArea = 0;
    double m_DistanceTravelled = 0;
    double m_TotalHours = 0;
    double m_FuelConsumption = 0;
    double m_FuelTotal = 0;
    double m_FuelPerHour = 0;
    double m_FuelPerHa = 0;
    double m_FuelPerKm = 0;

    double m_Latitude = 0;
    double m_Longitude = 0;
    double m_Northing = 0;
    bool m_NorthernHemisphere = false;
    double m_Easting = 0;
    int m_Zone = 0;
    double m_Speed = 0;
    bool m_SpeedReversed = false;
    double m_Altitude = 0;
    double m_Heading = 0;
    double m_Roll = 0;
    double m_Pitch = 0;
    double m_CrossTrackError = 0;
    int m_Swath = 0;
    bool m_SwathValid = false;
    int m_Accuracy = 0;
    int m_Satellites = 0;
    bool m_GPSLost = false;

    QString m_Client;
    QString m_Farm;
    QString m_Field;
    QString m_JobName;
    double m_ImplementWidth = 0;
    int m_LanguageCode = 28;
    QString m_Language;
    QString m_LanguageExtension;
    std::array<int, UnitIndexCount> m_Units {};
    int m_SystemOffset = 0;

    bool m_MasterSwitchAvailable = false;
    bool m_MasterSwitchEnabled = false;
    bool m_USBStoragePresent = false;
    bool m_VRCMapLoaded = false;
    double m_RequestedApplicationRate = 0;
    double m_ApplicationRate = 0;
    std::array<SVRCChannel, VRCChannelCount> m_VRCChannels {};
};

#endif
