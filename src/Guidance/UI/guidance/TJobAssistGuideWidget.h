#ifndef TJOBASSISTGUIDEWIDGET_H
#define TJOBASSISTGUIDEWIDGET_H

#include "TGuideWidget.h"

class QShowEvent;
enum EParamID : int;

// One page of the job assistant, the guide group 0: what to do next on the field,
// guideline and job screens, step by step (overview, field menu, new field, ...,
// headland). The pages that name the guideline follow the guidance mode.
class TJobAssistGuideWidget : public TGuideWidget
{
    Q_OBJECT

public:
    // The pages by step.
    enum EStep
    {
        OverviewStep = 0,
        FieldMenuStep = 1,
        NewFieldStep = 2,
        SelectFieldStep = 3,
        BoundaryOffsetStep = 4,
        GuidelineMenuStep = 5,
        NewGuidelineStep = 6,
        SelectGuidelineStep = 7,
        JobsMenuStep = 8,
        NewJobStep = 9,
        SelectJobStep = 10,
        HeadlandStep = 11,
        StepCount = 12,
    };

    TJobAssistGuideWidget(QWidget *parent, int group, int step);

    void Setup() override;
    // The master switch icon of the configured implement kind.
    static QString GetMasterSwitchIcon();
    // On the jobs menu page, the row that shows the guidance mode's icon.
    int GetGuidelineRow() const { return m_GuidelineRow; }

protected:
    void SetupSteps() override;
    void showEvent(QShowEvent *event) override;

private slots:
    void OnGuidelineModeChanged(EParamID id);

private:
    void RefreshGuidelineIcons();
    void SetGuidelineRowsVisible(int guidanceMode);
    // Sets the row's icon: a resource path, or none for an empty one.
    void SetRowIcon(int row, const QString &icon, bool standardSize = false);
    void SetRowText(int row, const QString &text);

    int m_GuidelineRow = 0;
};

#endif
