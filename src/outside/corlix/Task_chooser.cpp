#include "Task_chooser.h"

namespace TC::Task_data::UI {

Task_chooser::Task_chooser(QWidget *parent)
    : Element_chooser(parent)
{
}

} // namespace TC::Task_data::UI
