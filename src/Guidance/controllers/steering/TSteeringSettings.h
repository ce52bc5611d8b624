#ifndef TSTEERINGSETTINGS_H
#define TSTEERINGSETTINGS_H

// Where the steering screens record the outcome of the auto-steering calibrations and
// ask for their status. It keeps nothing itself: results go to the user log and to the
// central controller's steering interface, which answers the status queries; without a
// steering interface no calibration counts as done. Only the hydraulics calibration
// keeps its "done" mark in the configuration. Takes no lock: the steering interface and
// the configuration guard themselves. The one object lives behind the global vehicle
// state and is reached through TSteeringSettingsProxy.
class TSteeringSettings
{
public:
    virtual ~TSteeringSettings() = default;

    // Status of the mounting bias, compass, wheel angle sensor and hydraulics
    // calibrations; out, when given, receives the controller's flag for it.
    bool GetSteeringStatus(bool *out) const;
    bool GetCalibrationStatusB(bool *out) const;
    bool GetCalibrationStatusC(bool *out) const;
    bool GetHydraulicsCalibrationStatus(bool *out) const;

    void SetCalibrationModeFlag(bool set);

    void SetMountingBiasCalibrationResult(bool succeeded, bool apply);
    void SetCompassCalibrationResult(bool succeeded);
    void SetWASCalibrationResult(bool succeeded);
    void SetHydraulicCalibrationDone(bool done);

private:
    bool GetCalibrationStatus(int kind, bool *out) const;
    void RecordCalibrationResult(int kind, bool succeeded, bool apply);
};

#endif
