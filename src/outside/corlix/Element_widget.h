#ifndef ELEMENT_WIDGET_H
#define ELEMENT_WIDGET_H

#include "Element.h"
#include "TWindow.h"

class QLabel;

namespace TC::Task_data::UI {

// Shows one element of the task data.
class Element_widget : public TWindow
{
    Q_OBJECT

public:
    Element_widget(QWidget *parent, const Elements::Client::Element &element);

    void Set_element(const Elements::Client::Element &element);
    const Elements::Client::Element &Get_element() const { return m_Element; }

private:
    Elements::Client::Element m_Element;
    QLabel *m_Designator;
};

} // namespace TC::Task_data::UI

#endif
