#ifndef RECORDINGSTEERING_H
#define RECORDINGSTEERING_H

#include "TSteeringAPI.h"

#include <QList>

// A steering controller that records a path while the test says so.
class TRecordingSteering : public TSteeringAPI
{
public:
    bool IsSteeringLinkAvailable() const override { return true; }
    void SetControllerValue(int, float, bool) override {}
    void LoadControllerSettings(void *, int) override {}
    void ApplyConfiguration() override {}
    double GetControllerReading(int) const override { return 0.0; }
    void Engage() override {}
    void Disengage() override {}
    bool IsEngaged() const override { return false; }
    bool ReportsOwnEngageState() const override { return false; }
    int GetReasonCodeA() const override { return 0; }
    int GetReasonCodeB() const override { return 0; }
    QString GetEngageStatusText(int) const override { return QString(); }
    double GetLinkValueZero() const override { return 0.0; }

    bool IsRecording() const override { return m_recording; }
    void SetRecordingOption(bool option) override { m_flags.append(option); }

    bool m_recording = false;
    QList<bool> m_flags;
};

#endif
