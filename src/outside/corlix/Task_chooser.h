#ifndef TASK_CHOOSER_H
#define TASK_CHOOSER_H

#include "Element_chooser.h"

namespace TC::Task_data::UI {

// Lets the operator choose the task of the task data to work on.
class Task_chooser : public Element_chooser
{
    Q_OBJECT

public:
    explicit Task_chooser(QWidget *parent);

    // The chosen element as a task; invalid when it is none.
    Elements::Client::Task get_chosen_task() const { return Elements::Client::Task(get_chosen()); }
};

} // namespace TC::Task_data::UI

#endif
