#ifndef TGUIDELINECONTROLLER_H
#define TGUIDELINECONTROLLER_H

#include "EGuidanceMode.h"

#include <QObject>
#include <QString>
#include <QVector>

class TAlarm;
class TAppFeatures;

// The nudge the operator applied to one guidance mode's guideline, and the guideline it
// was applied to (empty until the first guideline since start).
struct SGuidelineNudge
{
    float nudgeOffset = 0.0f;
    QString guidelinePath;
};

// The guidance lines of the console, as the menus, hard keys and guidance screens work
// on them: the guidance mode, one nudge per mode, AB points, recordings on the steering
// controller, guidelines by name and the state of the active one. The patterns belong to
// the world model, their files to the central controller. GUI thread.
class TGuidelineController : public QObject
{
    Q_OBJECT

public:
    static constexpr int ModeCount = 7;
    // A coordinate of this value in SetABPoint stands for the vehicle's position.
    static constexpr double VehiclePosition = 9999.99;
    // The largest stored nudge, either way, in metres.
    static constexpr float MaximumNudge = 100.0f;
    // An identical curve needs this many points to be finished.
    static constexpr int MinimumIdenticalCurvePoints = 5;

    // Becomes the one controller behind GuidelineControllerPtr.
    explicit TGuidelineController(TAppFeatures *features);
    ~TGuidelineController() override;

    // The current mode's nudge.
    float GetNudgeOffset() const;
    bool HasNudgeOffset() const;
    // Stores the offset for the current mode and applies it, wrapped to the swath, to
    // the active pattern.
    void SetNudgeOffset(float offset);
    // Applies the current mode's nudge again, after the swath width or the guidance
    // path changed.
    void ReapplyNudgeOffset();
    void SaveNudgeOffset();
    // Moves the guideline by step metres in the direction of travel along it; false,
    // with nothing changed, when the stored nudge would exceed MaximumNudge.
    bool NudgeBy(float step);
    bool NudgeRight();
    bool NudgeLeft();
    // Moves the guideline under the vehicle.
    bool NudgeToCurrentPosition();
    // The nudge to apply for a total of x metres: within half a swath of the guideline,
    // 0 for a swath width of 0.
    static float WrapNudgeToSwath(float x);

    void SetGuidanceMode(EGuidanceMode mode);
    // The enabled mode after the current one, the first after the last.
    void SelectNextGuidanceMode();
    void SetGuidelineACMode(int mode);
    // Marks an AB point at the coordinates (degrees), or at the vehicle when either is
    // VehiclePosition.
    bool SetABPoint(double latitude, double longitude);
    // The guideline menu's point and record button.
    void MarkGuidelinePoint();
    void AddIdenticalCurvePoint();
    void ClearGuideline();
    void ResetGuidelineRecording();
    bool IsCurveRecordingPaused() const;
    void SetCurveRecordingPaused(bool paused);
    void CreateNewGuideline(const QString &name);
    void LoadGuideline(const QString &name);
    QString GetActiveGuidelineName() const;
    QString GetActiveGuidelinePath(EGuidanceMode mode) const;
    // The mode's default name, numbered "_01", "_02", ... while a folder of it exists.
    QString MakeDefaultGuidelineName() const;
    // 0 nothing defined, 1 being defined or recorded, 2 complete (3: an AB line reset to
    // inactive).
    int GetGuidelineState() const;
    // Whether a guideline is being defined or recorded now.
    bool IsGuidelineInProgress() const;
    bool IsOperationInProgress() const { return m_operationInProgress; }
    // Tells whether point B of a new AB line lies too close to point A.
    void EmitABLinePointBTooClose(bool tooClose) { emit ABLinePointBTooClose(tooClose); }

    TAlarm *GetNudgeAlarm() const { return m_nudgeAlarm; }
    const QVector<SGuidelineNudge> &GetNudges() const { return m_nudges; }

signals:
    void GuidelineModeChanged(EGuidanceMode mode);
    void GuidelineACModeChanged(int mode);
    void NudgeChanged();
    // Point B of a new AB line lies too close to point A (true), or the point was taken.
    void ABLinePointBTooClose(bool isPointBClose);
    void GuidanceCurveNotEnoughPoints();

public slots:
    void ResetTotalNudge();
    // The logging coordinator restored a guideline: its nudge is applied again when it is
    // the one the nudge was made on (or the first since start), else dropped.
    void OnNewGuideline();
    void OnGuidelineOperationStarted();
    void OnGuidelineOperationFinished();
    // Keeps the guidance mode among the enabled ones.
    void OnFeaturesEnabledChanged();

private:
    // The direction of travel along the current mode's pattern, +1 or -1.
    int GetTravelDirection() const;

    TAlarm *m_nudgeAlarm = nullptr;
    bool m_operationInProgress = false;
    TAppFeatures *m_features = nullptr;
    QVector<SGuidelineNudge> m_nudges;
};

// The one guideline controller; null before it exists and after it is gone.
extern TGuidelineController *GuidelineControllerPtr;

// The guidance mode of the configuration (parameter 12730; 0 is the AB line).
int GetCurrentGuidanceMode();
// Whether the active section-control interface has its master switch on; false without one.
bool IsImplementMasterSwitchOn();
// The state the seeder device logic reports; 0 without one.
int GetSeederState();

#endif
