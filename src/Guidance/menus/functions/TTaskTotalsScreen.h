#ifndef TTASKTOTALSSCREEN_H
#define TTASKTOTALSSCREEN_H

namespace TC::Task_data::Elements::Client {
class Task;
}

// The window of a task's totals.
class TTaskTotalsScreen
{
public:
    virtual void SetTask(const TC::Task_data::Elements::Client::Task &task) = 0;

protected:
    ~TTaskTotalsScreen() = default;
};

#endif
