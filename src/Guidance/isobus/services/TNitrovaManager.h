#ifndef TNITROVAMANAGER_H
#define TNITROVAMANAGER_H

#include "TSensorIF.h"

#include <atomic>

// The maker's ISOBUS crop nitrogen sensor. Its readings come from the sensor's ECU on
// the task controller; until such an ECU is tracked the sensor offers no values and is
// offline.
class TNitrovaManager : public TSensorIF
{
    Q_OBJECT

public:
    explicit TNitrovaManager(QObject *parent = nullptr);

    int GetSensorKind() const override;
    QString GetName() const override;
    bool IsOnline() const override;
    int GetValueCount() const override;
    QString GetValueNames(int index) const override;
    float GetValue(int index) const override;
    quint8 GetValueUnitCode(int index) const override;

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }

    // The crop-sensor ECU's NAME pattern, in the byte order of every NAME the ISO manager
    // exchanges (the first transmitted NAME byte most significant), and the mask of the
    // bits a sensor must agree in: manufacturer code, function, device class, industry
    // group and the self-configurable bit.
    static const quint64 NitrovaISOName;
    static const quint64 NitrovaISONameMask;

private:
    std::atomic<bool> m_enabled {false};
};

#endif
