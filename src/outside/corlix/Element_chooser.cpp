/*
 * Stores what a chooser offers, then tells subclasses through a virtual hook.
 */
#include "Element_chooser.h"

namespace TC::Task_data::UI {

Element_chooser::Element_chooser(QWidget *parent)
    : TWindow(parent)
{
}

void Element_chooser::set_taskdata(const Elements::Client::Task_data &taskData,
                                   const Elements::Client::Element &selected)
{
    m_TaskData = taskData;
    m_Selected = selected;
    // Refilling discards any earlier choice.
    m_Chosen = selected;
    // Comes last, so an override reading the getters sees the new values.
    taskdata_changed();
}

} // namespace TC::Task_data::UI
