#ifndef ELEMENT_WIDGET_H
#define ELEMENT_WIDGET_H

#include "Element.h"
#include "TWindow.h"
#include "Task.h"

class QLabel;

namespace TC::Task_data::UI {

class Config;

// Shows one element of the task data.
class Element_widget : public TWindow
{
    Q_OBJECT

public:
    Element_widget(QWidget *parent, const Elements::Client::Element &element);

    void Set_element(const Elements::Client::Element &element);
    const Elements::Client::Element &Get_element() const { return m_Element; }

    // What the editor offers; not owned.
    void set_config(Config *config) { m_Config = config; }
    Config *get_config() const { return m_Config; }
    // Edits the element as a member of the task data's list (a Task_data list id); with
    // add the element joins the task data when it is not part of it yet.
    void set_element(const Elements::Client::Element &element, bool editable,
                     const Elements::Client::Task_data &taskData, int listId, bool add);
    bool is_editable() const { return m_Editable; }
    // The editor's copy action on a task of the task data it edits: the copy joins that
    // task data under a new identifier, and the configuration prepares it before it is
    // offered. Invalid when the editor is read-only or the task belongs to no task data.
    Elements::Client::Task copy_task(const Elements::Client::Task &task);
    Elements::Client::Task_data get_taskdata() const { return m_TaskData; }
    int get_list_id() const { return m_ListId; }

private:
    Elements::Client::Element m_Element;
    QLabel *m_Designator;
    Config *m_Config = nullptr;
    Elements::Client::Task_data m_TaskData;
    int m_ListId = -1;
    bool m_Editable = false;
};

} // namespace TC::Task_data::UI

#endif
