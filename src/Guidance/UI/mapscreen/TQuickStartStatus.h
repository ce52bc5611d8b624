#ifndef TQUICKSTARTSTATUS_H
#define TQUICKSTARTSTATUS_H

#include "EFeature.h"
#include "TWindow.h"

#include <QString>
#include <QVector>

#include <set>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TAppFeatures;

// The narrow window beside the navigation bar that follows a quick-start run: a row
// for every step reached so far, in level order, each with an icon for in progress,
// done or failed, and at the end the result. Cancel is offered while the run goes on,
// OK once it has ended.
class TQuickStartStatus : public TWindow
{
    Q_OBJECT

public:
    // The levels of a run, 0 (start) to 49 (finish).
    static constexpr int LevelCount = 50;
    enum EStepState
    {
        StepInProgress = 1,
        StepDone = 2,
        StepFailed = 3,
    };

    TQuickStartStatus(QWidget *parent, TAppFeatures *features);

    void Setup() override;
    void ShowWindow(bool modal) override;
    void ShowWindow() { ShowWindow(false); }
    void HideWindow() override;

    // At the start of a run: no row shown, Cancel offered; the rows that carry a
    // configured value take it now.
    void Reset();
    // Shows the level's row with the state's icon; levels that are no step show nothing.
    void SetStepState(int level, int state);

    // The name of the level's step; empty for levels that are no step.
    QString GetStepName(int level) const;
    // The state the level's row shows; 0 for a row not shown since the reset.
    int GetStepState(int level) const;
    QLabel *GetNameLabel(int level) const;
    QLabel *GetIconLabel(int level) const;
    QLabel *GetMessageLabel() const { return m_Message; }
    QPushButton *GetOkButton() const { return m_Ok; }
    QPushButton *GetCancelButton() const { return m_Cancel; }

    // The icon of a step state; empty for another state.
    static QString IconForState(int state);
    // The display text of a guidance mode; empty for an unknown mode.
    static QString GuidanceModeText(int mode);

signals:
    void QuickStartTaskCancelled();

public slots:
    void OnCancel() override;
    void OnTaskComplete(bool isSuccess, QString result);
    void OnFeaturesEnabledChanged(std::set<EFeature> features);

private:
    void FitHeight();
    bool IsStep(int level) const { return level >= 0 && level < LevelCount && !m_StepNames[level].isEmpty(); }

    QLabel *m_Title;
    QLabel *m_Message;
    QVBoxLayout *m_Layout = nullptr;
    QGridLayout *m_Grid = nullptr;
    QVector<QLabel *> m_NameLabels;
    QVector<QLabel *> m_IconLabels;
    QVector<QString> m_StepNames;
    QVector<int> m_StepStates;
    TAppFeatures *m_Features;
    QPushButton *m_Ok;
    QPushButton *m_Cancel;
};

#endif
