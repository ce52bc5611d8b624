#ifndef TASK_CHOOSER_H
#define TASK_CHOOSER_H

#include "TWindow.h"

namespace TC::Task_data::UI {

// Lets the operator choose the task of the task data to work on.
class Task_chooser : public TWindow
{
    Q_OBJECT

public:
    explicit Task_chooser(QWidget *parent);
};

} // namespace TC::Task_data::UI

#endif
