#include "Prescription_wizard.h"

namespace TC::Task_data::UI {

Prescription_wizard::Prescription_wizard(QWidget *parent, bool standalone)
    : TWindow(parent)
    , m_Standalone(standalone)
{
}

} // namespace TC::Task_data::UI
