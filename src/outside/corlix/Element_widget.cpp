#include "Element_widget.h"

#include "UI_config.h"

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

namespace TC::Task_data::UI {

namespace {

using Elements::Client::Detail::NodePtr;

NodePtr CloneNode(const NodePtr &node)
{
    NodePtr copy = Elements::Client::Detail::MakeNode(node->code);
    copy->attributes = node->attributes;
    copy->linkTargets = node->linkTargets;
    for (const NodePtr &child : node->children)
        Elements::Client::Detail::Adopt(copy, CloneNode(child));
    return copy;
}

} // namespace

Elements::Client::Task Element_widget::copy_task(const Elements::Client::Task &task)
{
    const Elements::Client::Task_data root = task.valid() ? task.get_root() : Elements::Client::Task_data();
    if (!m_Editable || !root.valid())
        return Elements::Client::Task();
    const NodePtr copy = CloneNode(task.node());
    // The copy is a task of its own: the next free number, not the original's.
    copy->ensure(QStringLiteral("A")).included = false;
    Elements::Client::Detail::EnsureId(root.node(), copy);
    Elements::Client::Detail::Adopt(root.node(), copy);
    const Elements::Client::Task result(Elements::Client::Element::from_node(copy));
    if (m_Config)
        m_Config->prepare_task(this, result);
    return result;
}

} // namespace TC::Task_data::UI
