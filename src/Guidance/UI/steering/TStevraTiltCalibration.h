#ifndef TSTEVRATILTCALIBRATION_H
#define TSTEVRATILTCALIBRATION_H

#include "TWizardWindow.h"
#include "TWorldPoint.h"

#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class TMessageDialog;
class TProgressBar;

// The mounting bias calibration wizard: the driver places A at the vehicle and drives
// straight on; B is placed by itself 70 m on. The driver then turns round and lets the
// engaged steering drive the line back and forth at about 2 km/h while the controller
// measures the receiver's roll bias, until it reports enough progress. The wizard
// advances by itself as the vehicle arrives and turns, and can shrink to a narrow strip
// at the right edge so that the map stays visible. Steering must engage during the
// passes, so the engage-allowed flag is left alone.
class TStevraTiltCalibration : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 41;
    static constexpr int ViewButton = 1;
    static constexpr int AButton = 2;
    // B is placed once the vehicle is this far from A; it has arrived at a point closer
    // than ArrivalDistance.
    static constexpr float PointBDistance = 70.0f;
    static constexpr float ArrivalDistance = 2.0f;
    static constexpr int FinishedStep = 9;

    explicit TStevraTiltCalibration(QWidget *parent);

    void Setup() override;
    // Both base placements are extended here; they are not virtual in the base.
    void SetStep(int step, int count);
    void PositionControlButtons();

    // Whether the heading (degrees), turned by offset, lies within 5 degrees of the
    // line's heading, either side of north alike.
    bool IsHeadingAligned(float heading, int offset) const;

    int GetCurrentStep() const { return m_Step; }
    int GetProgress() const { return m_Progress; }
    bool IsFullView() const { return m_FullView; }
    bool IsRestartPending() const { return m_Restart; }
    float GetLineHeading() const { return m_LineHeading; }
    QString GetStatusLine() const { return m_StatusLine; }
    // The picture of the current step, shown on small screens.
    QString GetStepIcon() const { return m_StepIcon; }
    QLabel *GetStepIconLabel() const { return m_StepIconLabel; }
    QLabel *GetALabel() const { return m_ALabel; }
    QLabel *GetBLabel() const { return m_BLabel; }
    QLabel *GetDirectionLabel() const { return m_DirectionLabel; }
    TProgressBar *GetCalibrationProgressBar() const { return m_ProgressBar; }
    TMessageDialog *GetCancelDialog() const { return m_CancelDialog; }
    // Where the status line is painted, in window coordinates.
    QRect GetStatusRect() const;

public slots:
    void OnCancelConfirmed();
    void OnOk() override;
    void OnCancel() override;
    // Advances to the next step.
    void OnAction();
    void OnRefresh();
    void OnToggleView();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildStepTexts();
    void Restart();
    void EndRun();
    // Gives controlled traffic and the guidance mode back as the run found them.
    void RestoreGuidance();
    void RemoveVeil();
    void UpdateTitle();
    void AnchorToRightEdge();
    void SetStepIcon(const QString &name);
    void ShowStepText();
    void PlaceProgressBarForFullView();
    void PlaceStepIconForFullView();
    void ReadProgress();
    void SetDirectionPicture(const QString &name);
    QRect ContentRect() const;

    int m_Step = 1;
    TMessageDialog *m_CancelDialog;
    int m_Progress = 0;
    bool m_Restart = true;
    bool m_ControlledTrafficSwitchedOff = false;
    int m_SavedGuidanceMode = 4;
    int m_StepCount = 7;
    int m_DisplayedStep = 0;
    float m_LineHeading = 0.0f;
    TWorldPoint m_PointA;
    TWorldPoint m_PointB;
    TWorldPoint m_VehiclePosition;
    QStringList m_StepTexts;
    TProgressBar *m_ProgressBar;
    QString m_StatusLine;
    QLabel *m_ALabel;
    QLabel *m_BLabel;
    QLabel *m_DirectionLabel;
    QLabel *m_StepIconLabel;
    QString m_StepIcon;
    QString m_DirectionPicture;
    bool m_SmallScreen;
    bool m_FullView = true;
    int m_SavedWidth = 0;
    int m_SavedX = 0;
};

#endif
