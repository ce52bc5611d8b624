#ifndef TGUIDANCECOORDINATOR_H
#define TGUIDANCECOORDINATOR_H

#include "TCoordinator.h"
#include "TWorldPoint.h"

class TSteeringAPI;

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

    // The light-bar LEDs for a cross-track error (metres), through the central controller.
    void UpdateLightbar(float crossTrackError);

private:
    // One epoch's points: R the reference point guidance works from, H the heading
    // vector, I the implement point.
    struct SEpoch
    {
        int mode;
        TWorldPoint reference;
        TWorldPoint heading;
        TWorldPoint implement;
        double headingRadians;
        int swath;
        float crossTrackError;
    };

    // The steps of an epoch, in their order.
    void ComputeGuidance();
    void UpdateEngageState();
    void UpdateMasterSwitchLock();
    void UpdateUTurn();

    // The guidance of the pattern of the epoch's mode.
    void GuideABLine(SEpoch &epoch);
    void GuidePivot(SEpoch &epoch);
    void GuideCurve(SEpoch &epoch);
    void FollowGuidelock(SEpoch &epoch);
    // Asks the guidance engine for the epoch's line, cross-track error and direction;
    // false when the steering controller has no path to guide along.
    bool QueryGuidance(SEpoch &epoch, int &line, int &direction) const;
    // Publishes whether the pattern accepts the engine's path; true when the steering
    // system may follow it.
    bool IsSteeringPathUsable(bool patternAccepted) const;
    void RecordPoint(const SEpoch &epoch);
    void UpdateSmoothingRadius(const SEpoch &epoch);

    // The master-switch state seen at the previous epoch.
    bool m_masterSwitchOn = false;
    // U-turn tracking: 0 none, 1 under way, 2 completed.
    int m_turnState = 0;
    // The guide-lock was locked onto a pass at the previous epoch.
    bool m_guidelockChanged = false;
    // The smoothing radius last handed to the steering interface; no real radius is
    // negative, so the first epoch always sends one.
    double m_lastSmoothingRadius = -1.0;
};

#endif
