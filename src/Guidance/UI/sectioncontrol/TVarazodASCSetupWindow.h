#ifndef TVARAZODASCSETUPWINDOW_H
#define TVARAZODASCSETUPWINDOW_H

#include "TTaskWindow.h"

class TPropertySliderWidget;
class TShadowedLabel;

// The "ASC Control Mode" window of Varazod implements: the overlap of the inner and of
// the outer sections and the outer sections' overlap tolerance at the field border,
// the same for every boom. It opens with the first boom's values and writes all booms.
class TVarazodASCSetupWindow : public TTaskWindow
{
    Q_OBJECT

public:
    explicit TVarazodASCSetupWindow(QWidget *parent);

    void Setup() override;
    // Opens with the values in force, however it is asked to show.
    void ShowWindow(bool modal) override;

    TPropertySliderWidget *GetInnerSlider() const { return m_InnerSlider; }
    TPropertySliderWidget *GetOuterSlider() const { return m_OuterSlider; }
    TPropertySliderWidget *GetBoundarySlider() const { return m_BoundarySlider; }

public slots:
    void ShowWindow();
    void OnOk() override;
    void OnInnerControlMode(float value);
    void OnOuterControlMode(float value);
    void OnOuterSectionBoundaryOverlap(float value);

private:
    TPropertySliderWidget *m_InnerSlider = nullptr;
    TPropertySliderWidget *m_BoundarySlider = nullptr;
    TPropertySliderWidget *m_OuterSlider = nullptr;
    TShadowedLabel *m_BoundaryLabel = nullptr;
    TShadowedLabel *m_OuterLabel = nullptr;
    TShadowedLabel *m_InnerLabel = nullptr;
};

#endif
