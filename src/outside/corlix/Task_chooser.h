#ifndef TASK_CHOOSER_H
#define TASK_CHOOSER_H

#include "Element_chooser.h"

class QLabel;
class QListView;
class QPushButton;

namespace TC::Task_data::UI {

class Task_rows;

// Lets the operator choose the task of the task data to work on: a row a task, with its
// customer, farm and field; a touch on a row chooses it, OK takes the choice, Cancel
// leaves it as it was.
class Task_chooser : public Element_chooser
{
    Q_OBJECT

public:
    explicit Task_chooser(QWidget *parent);

    void Setup() override;
    void ShowWindow(bool restore) override;

    // The chosen element as a task; invalid when it is none.
    Elements::Client::Task get_chosen_task() const { return Elements::Client::Task(get_chosen()); }
    // The rows as shown: "task - customer, farm, field" (a name it lacks left out).
    QStringList rows() const;

public slots:
    void OnOk() override;
    void OnCancel() override;

protected:
    void taskdata_changed() override;

private:
    void fill();

    QLabel *m_Empty = nullptr;
    QListView *m_List = nullptr;
    Task_rows *m_Rows = nullptr;
    QPushButton *m_OkButton = nullptr;
};

} // namespace TC::Task_data::UI

#endif
