#ifndef TNITROVAMANAGER_H
#define TNITROVAMANAGER_H

#include "TSensorIF.h"

#include <QList>
#include <QReadWriteLock>

#include <memory>

namespace Implement_control {
class ECU;
}

// The maker's ISOBUS crop nitrogen sensor. It follows the sensor's ECU among the task
// controller's pools and takes its rate and per-head readings as the stack announces
// them; it sends nothing to the sensor. Lives in the ISO manager's thread; the sensor
// interface may be asked from any thread.
class TNitrovaManager : public TSensorIF
{
    Q_OBJECT

public:
    static constexpr int MaxValues = 16;

    explicit TNitrovaManager(QObject *parent = nullptr);
    ~TNitrovaManager() override;

    int GetSensorKind() const override;
    QString GetName() const override;
    // Enabled, a valid ECU tracked, its heads all seen and at least two rate updates.
    bool IsOnline() const override;
    // 7 per sensor head plus the two rates once an ECU was taken; 0 before.
    int GetValueCount() const override;
    QString GetValueNames(int index) const override;
    float GetValue(int index) const override;
    quint8 GetValueUnitCode(int index) const override;
    int GetValueLabel(int index) const override;

    // Follows the crop-sensor ECU (registered with the ISO manager for its pools) or
    // stops following it. Nothing happens without an ISO manager.
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    // The factor from a raw reading to its value: by the rate unit for index 0, 0.001 for
    // the others, 1 outside the table.
    float GetScaleFactor(int index) const;

    // The crop-sensor ECU's NAME pattern, in the byte order of every NAME the ISO manager
    // exchanges (the first transmitted NAME byte most significant), and the mask of the
    // bits a sensor must agree in: manufacturer code, function, device class, industry
    // group and the self-configurable bit.
    static const quint64 NitrovaISOName;
    static const quint64 NitrovaISONameMask;

public slots:
    void OnTCPoolActivated(Implement_control::ECU *ecu);
    void OnTCPoolDeleted(Implement_control::ECU *ecu);
    void OnRateUpdated(int n_rate, int actual_n_rate);
    void OnSensorUpdated(int sensorId, int s1, int gainNo, int r1, int r2, int t0, int t1, int t2);

private:
    // Both under the caller's lock.
    float ScaleFactor(int index) const;
    void ConnectECU(Implement_control::ECU *ecu, bool connect);
    void Store(int index, int raw);

    mutable QReadWriteLock m_lock;
    bool m_enabled = false;
    Implement_control::ECU *m_ecu = nullptr;
    quint16 m_rateUnitCode = 0;
    int m_sensorCount = 0;
    int m_valueCount = 0;
    QList<int> m_sensorIds;
    const std::unique_ptr<int[]> m_raw;
    const std::unique_ptr<float[]> m_values;
    quint32 m_rateUpdates = 0;
};

#endif
