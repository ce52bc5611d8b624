#ifndef TGUIDELINECONTROLLER_H
#define TGUIDELINECONTROLLER_H

#include "EGuidanceMode.h"

#include <QObject>

class TAppFeatures;

// The guidance lines of the console: the active pattern, its nudge and the guidance mode.
class TGuidelineController : public QObject
{
    Q_OBJECT

public:
    // Becomes the one controller behind GuidelineControllerPtr.
    explicit TGuidelineController(TAppFeatures *features);
    ~TGuidelineController() override;

    // Tells whether point B of a new AB line lies too close to point A.
    void EmitABLinePointBTooClose(bool tooClose) { emit ABLinePointBTooClose(tooClose); }

signals:
    void NudgeChanged();
    void GuidelineModeChanged(EGuidanceMode mode);
    // Point B of a new AB line lies too close to point A (true), or no longer does.
    void ABLinePointBTooClose(bool tooClose);
};

// The one guideline controller; null before it exists and after it is gone.
extern TGuidelineController *GuidelineControllerPtr;

#endif
