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
