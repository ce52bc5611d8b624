#ifndef TGUIDANCECOORDINATOR_H
#define TGUIDANCECOORDINATOR_H

#include "TCoordinator.h"

// The coordinator thread "GuidanceCoordinator". Once per GPS epoch it turns the current
// position into the console's guidance state: swath number, cross-track error and
// look-ahead point of the active guidance pattern, the light-bar LEDs, whether the
// steering system may engage, the project-line lock on the master switch and the
// adaptive-curve recording around U-turns. When the guidance settings or the day/night
// mode change it hands the working width to every guidance pattern.
class TGuidanceCoordinator : public TCoordinator
{
    Q_OBJECT

public:
    static const QString QueueName;
    static constexpr QThread::Priority ThreadPriority = QThread::NormalPriority;

    TGuidanceCoordinator();

    QString GetQueueName() const override;
    void HandlePosition(const TGPSUTMPosition &position) override;
    void HandleSettingsChanged() override;

private:
    // The master-switch state seen at the previous epoch.
    bool m_masterSwitchOn = false;
    // U-turn tracking: 0 none, 1 under way, 2 completed.
    int m_turnState = 0;
    // The guide-lock's answer at the previous epoch: a new locked curve was handed over.
    bool m_guidelockChanged = false;
    // The smoothing radius last handed to the steering interface; no real radius is
    // negative, so the first epoch always sends one.
    double m_lastSmoothingRadius = -1.0;
};

#endif
