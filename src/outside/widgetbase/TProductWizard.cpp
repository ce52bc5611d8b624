#include "TProductWizard.h"

TProductWizard::TProductWizard(QWidget *parent, bool optionA, bool optionB)
    : QWidget(parent), m_optionA(optionA), m_optionB(optionB)
{
    hide();
}

void TProductWizard::ShowForProductType(int type)
{
    m_productType = type;
    show();
}

void TProductWizard::Complete(const QString &productName)
{
    m_newProductName = productName;
    hide();
    emit ProductWizardCompleted();
}

void TProductWizard::Cancel()
{
    hide();
    emit ProductWizardCancelled();
}
