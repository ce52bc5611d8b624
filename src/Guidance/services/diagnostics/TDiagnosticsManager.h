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

private:
    // Asked by the controller's thread while the manager works in the worker thread.
    std::atomic<bool> m_started {false};
};

#endif
