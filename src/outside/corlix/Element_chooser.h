#ifndef ELEMENT_CHOOSER_H
#define ELEMENT_CHOOSER_H

#include "Task.h"
#include "TWindow.h"

namespace TC::Task_data::UI {

// Lets the operator choose one element of the task data; Ok() once chosen.
class Element_chooser : public TWindow
{
    Q_OBJECT

public:
    explicit Element_chooser(QWidget *parent);

    // The task data to choose from, with the element marked as the current choice.
    void set_taskdata(const Elements::Client::Task_data &taskData, const Elements::Client::Element &selected);
    Elements::Client::Task_data get_taskdata() const { return m_TaskData; }
    // The element marked when the chooser was filled.
    Elements::Client::Element get_selected() const { return m_Selected; }
    // The element the operator chose; the marked one until another is chosen.
    void set_chosen(const Elements::Client::Element &element) { m_Chosen = element; }
    Elements::Client::Element get_chosen() const { return m_Chosen; }

protected:
    // The task data or the marked element changed: a chooser that shows them refills.
    virtual void taskdata_changed() {}

private:
    Elements::Client::Task_data m_TaskData;
    Elements::Client::Element m_Selected;
    Elements::Client::Element m_Chosen;
};

} // namespace TC::Task_data::UI

#endif
