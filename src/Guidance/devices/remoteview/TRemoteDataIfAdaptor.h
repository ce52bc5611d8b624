#ifndef TREMOTEDATAIFADAPTOR_H
#define TREMOTEDATAIFADAPTOR_H

#include <QDBusAbstractAdaptor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Exports the remote-data manager on the system bus as interface "com.belvor.RemoteData";
// created with that manager as its parent, it hands every call to the manager's slot of the
// same name and relays the manager's signals.
class TRemoteDataIfAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.belvor.RemoteData")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"com.belvor.RemoteData\">\n"
                "    <!-- Implemented Methods and Signals in Vanta -->\n"
                "    <!-- Settings a client hands to the console -->\n"
                "    <method name=\"SetApplicationRate\">\n"
                "      <arg direction=\"in\" type=\"d\" name=\"applicationRate\"/>\n"
                "    </method>\n"
                "    <method name=\"SetDateTime\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"year\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"month\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"day\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"hours\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"minutes\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"seconds\"/>\n"
                "    </method>\n"
                "    <method name=\"SetDate\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"year\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"month\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"day\"/>\n"
                "    </method>\n"
                "    <method name=\"SetTime\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"hours\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"minutes\"/>\n"
                "      <arg direction=\"in\" type=\"i\" name=\"seconds\"/>\n"
                "    </method>\n"
                "    <method name=\"SetFuelConsumption\">\n"
                "      <arg direction=\"in\" type=\"d\" name=\"LitresPerHour\"/>\n"
                "    </method>\n"
                "    <!-- Readings -->\n"
                "    <method name=\"GetRequestedApplicationRate\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetApplicationRate\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsVRCMapLoaded\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetVRCMapType\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"channel\"/>\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetVRCMapChannelName\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"channel\"/>\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetVRCMapSource\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"channel\"/>\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetVRCMapAttribute\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"channel\"/>\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetVRCMapUnits\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"channel\"/>\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetVRCMapSetRate\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"channel\"/>\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetVRCMapApplicationRate\">\n"
                "      <arg direction=\"in\" type=\"i\" name=\"channel\"/>\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsMasterSwitchAvailable\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsMasterSwitchEnabled\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsApproachingHeadland\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetDateTime\">\n"
                "      <arg direction=\"out\" type=\"a{sv}\" name=\"datetime\"/>\n"
                "      <annotation name=\"com.trolltech.QtDBus.QtTypeName.Out0\" value=\"QDateTime\"/>\n"
                "    </method>\n"
                "    <method name=\"GetDate\">\n"
                "      <arg direction=\"out\" type=\"a{sv}\" name=\"date\"/>\n"
                "      <annotation name=\"com.trolltech.QtDBus.QtTypeName.Out0\" value=\"QDate\"/>\n"
                "    </method>\n"
                "    <method name=\"GetTime\">\n"
                "      <arg direction=\"out\" type=\"a{sv}\" name=\"time\"/>\n"
                "      <annotation name=\"com.trolltech.QtDBus.QtTypeName.Out0\" value=\"QTime\"/>\n"
                "    </method>\n"
                "    <method name=\"GetFuelConsumption\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"LitresPerHour\"/>\n"
                "    </method>\n"
                "    <method name=\"GetFuelConsumptionTotal\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"Litres\"/>\n"
                "    </method>\n"
                "    <method name=\"GetFuelConsumptionPerHour\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"LitresPerHour\"/>\n"
                "    </method>\n"
                "    <method name=\"GetFuelConsumptionPerHa\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"LitresPerHa\"/>\n"
                "    </method>\n"
                "    <method name=\"GetFuelConsumptionPerKm\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"LitresPerKm\"/>\n"
                "    </method>\n"
                "    <method name=\"GetCoverageArea\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetBoundaryArea\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetRemainingArea\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetDistanceTravelled\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetTotalHours\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetProductiveHours\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetAverageProductivity\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetTimeToFinish\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetClient\">\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetFarm\">\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetField\">\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetJobName\">\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetImplementWidth\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsUSBStoragePresent\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetLanguage\">\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetLanguageExtension\">\n"
                "      <arg direction=\"out\" type=\"s\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetUnits\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetLatLongFormat\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetPressureUnits\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetAreaUnits\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetDryProductVolumeUnits\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetDryDensityUnits\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetLiquidProductUnits\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsGPSLost\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSSatelites\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSAccuracy\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSSpeedMetersSecond\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsGPSSpeedReversed\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSLatitudeDegrees\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSLongitudeDegrees\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSNorthingMeters\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsGPSNorthernHemisphere\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSEastingMeters\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSZone\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSHeadingDegrees\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetGPSAltitudeMeters\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetRoll\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetPitch\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetCrossTrackError\">\n"
                "      <arg direction=\"out\" type=\"d\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"GetSwath\">\n"
                "      <arg direction=\"out\" type=\"i\" name=\"value\"/>\n"
                "    </method>\n"
                "    <method name=\"IsSwathValid\">\n"
                "      <arg direction=\"out\" type=\"b\" name=\"value\"/>\n"
                "    </method>\n"
                "    <!-- Changes -->\n"
                "    <signal name=\"ApproachingHeadland\">\n"
                "      <arg type=\"b\" name=\"isApproachingHeadland\"/>\n"
                "    </signal>\n"
                "    <signal name=\"DateTimeChanged\">\n"
                "      <arg type=\"a{sv}\" name=\"datetime\"/>\n"
                "      <annotation name=\"com.trolltech.QtDBus.QtTypeName.In0\" value=\"QDateTime\"/>\n"
                "    </signal>\n"
                "    <signal name=\"ApplicationRateChanged\">\n"
                "      <arg type=\"d\" name=\"setApplicationRate\"/>\n"
                "      <arg type=\"d\" name=\"applicationRate\"/>\n"
                "    </signal>\n"
                "    <signal name=\"VRCMapLoadedChanged\">\n"
                "      <arg type=\"b\" name=\"VRCMapLoaded\"/>\n"
                "    </signal>\n"
                "    <signal name=\"VRCMapChanged\">\n"
                "      <arg type=\"i\" name=\"channel\"/>\n"
                "      <arg type=\"s\" name=\"type\"/>\n"
                "      <arg type=\"s\" name=\"channel_name\"/>\n"
                "      <arg type=\"s\" name=\"source\"/>\n"
                "      <arg type=\"s\" name=\"attribute\"/>\n"
                "      <arg type=\"s\" name=\"units\"/>\n"
                "    </signal>\n"
                "    <signal name=\"VRCMapRateChanged\">\n"
                "      <arg type=\"i\" name=\"channel\"/>\n"
                "      <arg type=\"d\" name=\"set_rate\"/>\n"
                "      <arg type=\"d\" name=\"application_rate\"/>\n"
                "    </signal>\n"
                "    <signal name=\"MasterSwitchChanged\">\n"
                "      <arg type=\"b\" name=\"masterSwitchAvailable\"/>\n"
                "      <arg type=\"b\" name=\"masterSwitchEnabled\"/>\n"
                "    </signal>\n"
                "    <signal name=\"BoundaryAreaChanged\">\n"
                "      <arg type=\"d\" name=\"boundaryArea\"/>\n"
                "    </signal>\n"
                "    <signal name=\"DistanceTravelledChanged\">\n"
                "      <arg type=\"d\" name=\"distanceTravelled\"/>\n"
                "    </signal>\n"
                "    <signal name=\"TotalHoursChanged\">\n"
                "      <arg type=\"d\" name=\"totalHours\"/>\n"
                "    </signal>\n"
                "    <signal name=\"JobStatusChanged\">\n"
                "      <arg type=\"d\" name=\"coverageArea\"/>\n"
                "      <arg type=\"d\" name=\"remainingArea\"/>\n"
                "      <arg type=\"d\" name=\"productiveHours\"/>\n"
                "      <arg type=\"d\" name=\"averageProductivity\"/>\n"
                "      <arg type=\"d\" name=\"timeToFinish\"/>\n"
                "    </signal>\n"
                "    <signal name=\"FuelStatusChanged\">\n"
                "      <arg type=\"d\" name=\"fuelConsumption\"/>\n"
                "      <arg type=\"d\" name=\"total\"/>\n"
                "      <arg type=\"d\" name=\"perHour\"/>\n"
                "      <arg type=\"d\" name=\"perHa\"/>\n"
                "      <arg type=\"d\" name=\"perKm\"/>\n"
                "    </signal>\n"
                "    <signal name=\"ClientChanged\">\n"
                "      <arg type=\"s\" name=\"client\"/>\n"
                "    </signal>\n"
                "    <signal name=\"FarmChanged\">\n"
                "      <arg type=\"s\" name=\"farm\"/>\n"
                "    </signal>\n"
                "    <signal name=\"FieldChanged\">\n"
                "      <arg type=\"s\" name=\"field\"/>\n"
                "    </signal>\n"
                "    <signal name=\"JobNameChanged\">\n"
                "      <arg type=\"s\" name=\"jobName\"/>\n"
                "    </signal>\n"
                "    <signal name=\"ImplementWidthChanged\">\n"
                "      <arg type=\"d\" name=\"width\"/>\n"
                "    </signal>\n"
                "    <signal name=\"USBStoragePresent\">\n"
                "      <arg type=\"b\" name=\"storagePresent\"/>\n"
                "    </signal>\n"
                "    <signal name=\"LanguageChanged\">\n"
                "      <arg type=\"s\" name=\"language\"/>\n"
                "      <arg type=\"s\" name=\"languageExtension\"/>\n"
                "    </signal>\n"
                "    <signal name=\"UnitsChanged\">\n"
                "      <arg type=\"i\" name=\"units\"/>\n"
                "      <arg type=\"i\" name=\"latLongUnits\"/>\n"
                "      <arg type=\"i\" name=\"pressureUnits\"/>\n"
                "      <arg type=\"i\" name=\"areaUnits\"/>\n"
                "      <arg type=\"i\" name=\"dryProductVolumeUnits\"/>\n"
                "      <arg type=\"i\" name=\"dryDensityUnits\"/>\n"
                "      <arg type=\"i\" name=\"liquidProductUnits\"/>\n"
                "    </signal>\n"
                "    <signal name=\"GPSPositionChanged\">\n"
                "      <arg type=\"d\" name=\"latitude\"/>\n"
                "      <arg type=\"d\" name=\"longitude\"/>\n"
                "      <arg type=\"d\" name=\"northing\"/>\n"
                "      <arg type=\"b\" name=\"isNorthernHemisphere\"/>\n"
                "      <arg type=\"d\" name=\"easting\"/>\n"
                "      <arg type=\"i\" name=\"zone\"/>\n"
                "    </signal>\n"
                "    <signal name=\"GPSSpeedChanged\">\n"
                "      <arg type=\"d\" name=\"speed\"/>\n"
                "      <arg type=\"b\" name=\"isSpeedReversed\"/>\n"
                "    </signal>\n"
                "    <signal name=\"GPSAltitudeChanged\">\n"
                "      <arg type=\"d\" name=\"altitude\"/>\n"
                "    </signal>\n"
                "    <signal name=\"GPSHeadingChanged\">\n"
                "      <arg type=\"d\" name=\"heading\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RollPitchChanged\">\n"
                "      <arg type=\"d\" name=\"roll\"/>\n"
                "      <arg type=\"d\" name=\"pitch\"/>\n"
                "    </signal>\n"
                "    <signal name=\"GPSStatusChanged\">\n"
                "      <arg type=\"i\" name=\"accuracy\"/>\n"
                "      <arg type=\"i\" name=\"satelites\"/>\n"
                "      <arg type=\"b\" name=\"isLost\"/>\n"
                "    </signal>\n"
                "    <signal name=\"RemoteDataReady\"/>\n"
                "    <signal name=\"CrossTrackErrorChanged\">\n"
                "      <arg type=\"d\" name=\"value\"/>\n"
                "    </signal>\n"
                "    <signal name=\"SwathChanged\">\n"
                "      <arg type=\"i\" name=\"value\"/>\n"
                "      <arg type=\"b\" name=\"valid\"/>\n"
                "    </signal>\n"
                "  </interface>\n")

public:
    explicit TRemoteDataIfAdaptor(QObject *manager);

public slots:
    void SetApplicationRate(double applicationRate);
    void SetDateTime(int year, int month, int day, int hours, int minutes, int seconds);
    void SetDate(int year, int month, int day);
    void SetTime(int hours, int minutes, int seconds);
    void SetFuelConsumption(double LitresPerHour);
    double GetRequestedApplicationRate();
    double GetApplicationRate();
    bool IsVRCMapLoaded();
    QString GetVRCMapType(int channel);
    QString GetVRCMapChannelName(int channel);
    QString GetVRCMapSource(int channel);
    QString GetVRCMapAttribute(int channel);
    QString GetVRCMapUnits(int channel);
    double GetVRCMapSetRate(int channel);
    double GetVRCMapApplicationRate(int channel);
    bool IsMasterSwitchAvailable();
    bool IsMasterSwitchEnabled();
    bool IsApproachingHeadland();
    QDateTime GetDateTime();
    QDate GetDate();
    QTime GetTime();
    double GetFuelConsumption();
    double GetFuelConsumptionTotal();
    double GetFuelConsumptionPerHour();
    double GetFuelConsumptionPerHa();
    double GetFuelConsumptionPerKm();
    double GetCoverageArea();
    double GetBoundaryArea();
    double GetRemainingArea();
    double GetDistanceTravelled();
    double GetTotalHours();
    double GetProductiveHours();
    double GetAverageProductivity();
    double GetTimeToFinish();
    QString GetClient();
    QString GetFarm();
    QString GetField();
    QString GetJobName();
    double GetImplementWidth();
    bool IsUSBStoragePresent();
    QString GetLanguage();
    QString GetLanguageExtension();
    int GetUnits();
    int GetLatLongFormat();
    int GetPressureUnits();
    int GetAreaUnits();
    int GetDryProductVolumeUnits();
    int GetDryDensityUnits();
    int GetLiquidProductUnits();
    bool IsGPSLost();
    int GetGPSSatelites();
    int GetGPSAccuracy();
    double GetGPSSpeedMetersSecond();
    bool IsGPSSpeedReversed();
    double GetGPSLatitudeDegrees();
    double GetGPSLongitudeDegrees();
    double GetGPSNorthingMeters();
    bool IsGPSNorthernHemisphere();
    double GetGPSEastingMeters();
    int GetGPSZone();
    double GetGPSHeadingDegrees();
    double GetGPSAltitudeMeters();
    double GetRoll();
    double GetPitch();
    double GetCrossTrackError();
    int GetSwath();
    bool IsSwathValid();

signals:
    void ApproachingHeadland(bool isApproachingHeadland);
    void DateTimeChanged(QDateTime datetime);
    void ApplicationRateChanged(double setApplicationRate, double applicationRate);
    void VRCMapLoadedChanged(bool VRCMapLoaded);
    void VRCMapChanged(int channel, const QString &type, const QString &channel_name, const QString &source, const QString &attribute, const QString &units);
    void VRCMapRateChanged(int channel, double set_rate, double application_rate);
    void MasterSwitchChanged(bool masterSwitchAvailable, bool masterSwitchEnabled);
    void BoundaryAreaChanged(double boundaryArea);
    void DistanceTravelledChanged(double distanceTravelled);
    void TotalHoursChanged(double totalHours);
    void JobStatusChanged(double coverageArea, double remainingArea, double productiveHours, double averageProductivity, double timeToFinish);
    void FuelStatusChanged(double fuelConsumption, double total, double perHour, double perHa, double perKm);
    void ClientChanged(const QString &client);
    void FarmChanged(const QString &farm);
    void FieldChanged(const QString &field);
    void JobNameChanged(const QString &jobName);
    void ImplementWidthChanged(double width);
    void USBStoragePresent(bool storagePresent);
    void LanguageChanged(const QString &language, const QString &languageExtension);
    void UnitsChanged(int units, int latLongUnits, int pressureUnits, int areaUnits, int dryProductVolumeUnits, int dryDensityUnits, int liquidProductUnits);
    void GPSPositionChanged(double latitude, double longitude, double northing, bool isNorthernHemisphere, double easting, int zone);
    void GPSSpeedChanged(double speed, bool isSpeedReversed);
    void GPSAltitudeChanged(double altitude);
    void GPSHeadingChanged(double heading);
    void RollPitchChanged(double roll, double pitch);
    void GPSStatusChanged(int accuracy, int satelites, bool isLost);
    void RemoteDataReady();
    void CrossTrackErrorChanged(double value);
    void SwathChanged(int value, bool valid);
};

#endif
