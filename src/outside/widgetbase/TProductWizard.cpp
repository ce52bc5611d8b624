#include "TProductWizard.h"

TProductWizard::TProductWizard(QWidget *parent, bool optionA, bool optionB)
    : QWidget(parent), m_optionA(optionA), m_optionB(optionB)
{
    hide();
}
