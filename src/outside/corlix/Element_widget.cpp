#include "Element_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace TC::Task_data::UI {

Element_widget::Element_widget(QWidget *parent, const Elements::Client::Element &element)
    : TWindow(parent)
    , m_Designator(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Designator);
    Set_element(element);
}

void Element_widget::Set_element(const Elements::Client::Element &element)
{
    m_Element = element;
    m_Designator->setText(element.GetDesignator());
}

} // namespace TC::Task_data::UI

namespace TC::Task_data::UI {

void Element_widget::set_element(const Elements::Client::Element &element, bool editable,
                                 const Elements::Client::Task_data &taskData, int listId, bool add)
{
    if (add && element.valid() && taskData.valid() && element.get_parent() != taskData)
        Elements::Client::Detail::Adopt(taskData.node(), element.node());
    m_TaskData = taskData;
    m_ListId = listId;
    m_Editable = editable;
    Set_element(element);
}

} // namespace TC::Task_data::UI
