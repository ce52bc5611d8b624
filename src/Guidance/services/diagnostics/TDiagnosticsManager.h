#ifndef TDIAGNOSTICSMANAGER_H
#define TDIAGNOSTICSMANAGER_H

#include <QObject>

#include <atomic>

// The console's health readings (temperature, supply and battery voltage, touch
// sensitivity) for the diagnostics screens. It works in the central controller's main
// worker thread; Start connects it to the console's device service and Stop
// disconnects it.
class TDiagnosticsManager : public QObject
{
    Q_OBJECT

public:
    TDiagnosticsManager();
    ~TDiagnosticsManager() override;

    void Start();
    void Stop();
    bool IsStarted() const { return m_started; }

    // The last readings the device service reported, from any thread; 0 before the
    // first report. Each value is read whole.
    double GetTemperature() const { return m_temperature; }
    double GetSupplyVoltage() const { return m_supplyVoltage; }
    double GetBatteryVoltage() const { return m_batteryVoltage; }
    // The touch-screen sensitivity level: 0 low, 1 medium, 2 high; valid once a level
    // has been reported.
    int GetTouchSensitivitySelection() const { return m_touchSensitivity; }
    bool IsTouchSensitivityValid() const { return m_touchSensitivityValid; }

public slots:
    // The device service's reports. A sensitivity report always carries its validity;
    // its level counts only when it is valid.
    void OnTemperatureChange(double temperature);
    void OnVoltageChange(double voltage);
    void OnBatteryChange(double voltage);
    void OnSensitivityChange(bool valid, int level);

private:
    std::atomic<double> m_temperature {0.0};
    std::atomic<double> m_supplyVoltage {0.0};
    std::atomic<double> m_batteryVoltage {0.0};
    std::atomic<int> m_touchSensitivity {0};
    std::atomic<bool> m_touchSensitivityValid {false};

    // Asked by the controller's thread while the manager works in the worker thread.
    std::atomic<bool> m_started {false};
};

#endif
