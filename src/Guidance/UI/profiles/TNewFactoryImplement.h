#ifndef TNEWFACTORYIMPLEMENT_H
#define TNEWFACTORYIMPLEMENT_H

#include "TFactoryTemplateECUSelect.h"
#include "TMessageDialog.h"
#include "TSetupWindow.h"

#include <QFileInfo>

class TFileTemplateSelector;

// "Select New Implement Template": a new implement profile from the factory's
// templates. The operator picks the implement's template (part A), for a drill also one
// of the drill templates (part B) or none, answers the ECU type where the template needs
// it, and names the new implement in the name entry, which makes it from the templates.
class TNewFactoryImplement : public TSetupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 100;

    explicit TNewFactoryImplement(QWidget *parent);

    void Setup() override;

    TFileTemplateSelector *GetPartASelector() const { return m_PartASelector; }
    TFileTemplateSelector *GetPartBSelector() const { return m_PartBSelector; }
    // The selector the operator browses now.
    TFileTemplateSelector *GetActiveSelector() const;
    TMessageDialog *GetDrillTemplateDialog() { return &m_DrillTemplateDialog; }
    TMessageDialog *GetErrorDialog() { return &m_ErrorDialog; }
    TFactoryTemplateECUSelect *GetECUSelect() { return &m_ECUSelect; }
    QFileInfo GetPartATemplate() const { return m_PartATemplate; }
    QFileInfo GetPartBTemplate() const { return m_PartBTemplate; }

public slots:
    void OnOk() override;
    void OnPartATemplateSelected(QFileInfo file);
    void OnPartBTemplateSelected(QFileInfo file);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void OnClick(int index);
    void OnUp();
    void OnECUConfirmed();

private:
    void OpenSelectedFolder();
    bool IsDrillTemplate(QString &name) const;
    bool ShowECUSelectionIfNeeded();
    bool ValidateTemplate(const QFileInfo &folder);
    void ShowNameEntry(const QString &partAProfile, const QString &partBProfile, const QString &name,
                       const QString &message);
    // The brand's shutdown-and-restart warning and the name prompt.
    QString NamePrompt() const;
    void UpdateUpButton();

    TFileTemplateSelector *m_PartASelector = nullptr;
    TFileTemplateSelector *m_PartBSelector = nullptr;
    TMessageDialog m_DrillTemplateDialog;
    QFileInfo m_PartATemplate;
    QFileInfo m_PartAProfile;
    QFileInfo m_PartBTemplate;
    QFileInfo m_PartBProfile;
    TMessageDialog m_ErrorDialog;
    TFactoryTemplateECUSelect m_ECUSelect;
};

#endif
