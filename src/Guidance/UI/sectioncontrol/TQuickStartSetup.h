#ifndef TQUICKSTARTSETUP_H
#define TQUICKSTARTSETUP_H

#include "EFeature.h"
#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QList>
#include <QString>

#include <set>

class TAppFeatures;
class TMessageDialog;

// The setup page "Quick Start Settings": which of the quick-start steps run, and the
// options of those that have some. Without task data the job-based steps are listed,
// with it the task-based ones; the last four are listed in both. An option is written
// when it is edited, the steps' on/off flags only when the page closes. Custom job and
// guideline names must be valid file names before the operator may leave the step.
// GUI thread.
class TQuickStartSetup : public TInlineTableEdit
{
    Q_OBJECT

public:
    static constexpr int StepCount = 20;

    TQuickStartSetup(QWidget *parent, TAppFeatures *features);
    ~TQuickStartSetup() override;

protected:
    // Reads the flags of the listed steps.
    void showEvent(QShowEvent *event) override;

public:
    void Setup() override;
    // Refused, with the name dialog, while the selected step's custom name is not
    // usable; otherwise the listed steps' flags are written.
    bool SafeToCloseWindow() override;

public slots:
    // "Option State": the selected step is switched on or off in the page.
    void OnEditOptionCustom(int row) override;
    double OnFinishedEditing() override;

public:
    void setProperties() override;

public slots:
    void OnItemClicked(int row, int column) override;
    // The operator confirmed a name dialog: the step that failed is selected again.
    void OnErrorAcknowledged();
    void OnTaskDataModeChanged();
    void OnFeaturesEnabledChanged(std::set<EFeature> features);

public:
    void RefreshRowVisibility();
    void RefreshStepProperties();
    void RefreshPage();
    // False, with its dialog shown, when the step names a custom job or guideline name
    // that is empty or no valid file name.
    bool ValidateCustomName(int step);

    int GetSelectedStep() const { return m_SelectedStep; }
    bool IsStepEnabled(int step) const { return m_StepEnabled.value(step); }
    bool IsTaskDataMode() const { return m_TaskDataMode; }
    TMessageDialog *GetInvalidFileNameDialog() const { return m_InvalidFileNameDialog; }
    TMessageDialog *GetEmptyNameDialog() const { return m_EmptyNameDialog; }

private:
    bool IsAvailable(int feature) const;
    bool IsEnabled(int feature) const;
    // The first and last step of the set listed in the current mode.
    int FirstListedStep() const;
    int LastListedStep() const;
    void ShowNamingRows(int namingParam, int nameParam, const QString &label, const QString &select,
                        const QString &create);
    void SetActionOptions(const QStringList &options, double value);

    QList<QString> m_StepTexts;
    QList<bool> m_StepEnabled;
    TMessageDialog *m_InvalidFileNameDialog;
    TMessageDialog *m_EmptyNameDialog;
    int m_SelectedStep = -1;
    int m_ReturnStep = -1;
    bool m_TaskDataMode = false;
    TAppFeatures *m_Features;
    TEditProperty m_Rows[6];
    TEditProperty m_Column;
};

#endif
