#ifndef TFACTORYTEMPLATEECUSELECT_H
#define TFACTORYTEMPLATEECUSELECT_H

#include "TTaskWindow.h"

class QVBoxLayout;
class TLabel;
class TPropertyWidget;

// "Select ECU Type": which ECU of the VX-3/Zephon family a new implement made from a
// factory template will use. Its owner fills the two message lines, shows it when the
// template needs the answer and goes on when it is confirmed; the central controller
// applies the answer when it makes the implement from the template.
class TFactoryTemplateECUSelect : public TTaskWindow
{
    Q_OBJECT

public:
    // The options of the ECU type row.
    static constexpr int VX3Option = 0;
    static constexpr int ZephonOption = 1;

    explicit TFactoryTemplateECUSelect(QWidget *parent);
    ~TFactoryTemplateECUSelect() override;

    void Setup() override;
    // An empty text hides its line.
    void SetMessages(const QString &upper, const QString &lower);

    TPropertyWidget *GetEcuTypeRow() const { return m_EcuTypeRow; }
    TLabel *GetUpperLabel() const { return m_UpperLabel; }
    TLabel *GetLowerLabel() const { return m_LowerLabel; }
    QVBoxLayout *GetUpperLayout() const { return m_UpperLayout; }
    QVBoxLayout *GetLowerLayout() const { return m_LowerLayout; }

public slots:
    void OnOk() override;

private:
    TPropertyWidget *m_EcuTypeRow = nullptr;
    TLabel *m_UpperLabel;
    TLabel *m_LowerLabel;
    QVBoxLayout *m_UpperLayout;
    QVBoxLayout *m_LowerLayout;
};

#endif
