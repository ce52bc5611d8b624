#include "Task_chooser.h"

namespace TC::Task_data::UI {

Task_chooser::Task_chooser(QWidget *parent)
    : TWindow(parent)
{
}

} // namespace TC::Task_data::UI
