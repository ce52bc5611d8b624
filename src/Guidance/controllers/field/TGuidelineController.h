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

    // Whether the active guideline of the current guidance mode is usable: the AB line
    // or pivot has its points, the curve its recorded points.
    bool IsGuidelineValid() const;
    // Applies the stored nudge offset of the current guidance mode again, after the
    // guidance boom changed. No nudge offset is stored yet, so there is none to apply.
    void ReapplyNudgeOffset();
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
