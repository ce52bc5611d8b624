#ifndef PRESCRIPTION_WIZARD_H
#define PRESCRIPTION_WIZARD_H

#include "TWindow.h"

namespace TC::Task_data::UI {

// Leads the operator through giving a task's prescription to the implement's channels.
class Prescription_wizard : public TWindow
{
    Q_OBJECT

public:
    // standalone: the wizard runs on its own, not as a step of the task chooser.
    Prescription_wizard(QWidget *parent, bool standalone);

    bool Is_standalone() const { return m_Standalone; }
signals:
    // The prescription was given to the channels, could not be, or the operator left.
    void apply_success();
    void apply_fail();
    void canceled();

private:
    bool m_Standalone;
};

} // namespace TC::Task_data::UI

#endif
