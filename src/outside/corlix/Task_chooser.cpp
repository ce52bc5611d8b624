#include "Task_chooser.h"

#include "Element_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScroller>
#include <QVBoxLayout>

namespace TC::Task_data::UI {

namespace {

using namespace Elements::Client;

constexpr int ChooserWidth = 480;

QString Row(const Task &task)
{
    QStringList where;
    const QString customer = Customer(task.customer().target()).designator().get();
    const QString farm = Farm(task.farm().target()).designator().get();
    const QString field = task.get_partfield().designator().get();
    for (const QString &name : {customer, farm, field}) {
        if (!name.isEmpty())
            where.append(name);
    }
    const QString name = task.designator().get().isEmpty() ? task.get_id_as_string() : task.designator().get();
    return where.isEmpty() ? name : name + QStringLiteral(" - ") + where.join(QStringLiteral(", "));
}

} // namespace

Task_chooser::Task_chooser(QWidget *parent)
    : Element_chooser(parent)
{
}

void Task_chooser::Setup()
{
    if (IsSetUp())
        return;
    Element_chooser::Setup();
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Select Task"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_Empty = new QLabel(tr("The task data holds no task."), this);
    m_Empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Empty);
    m_List = new QListWidget(this);
    m_List->setObjectName(QStringLiteral("tasks"));
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    QScroller::grabGesture(m_List->viewport(), QScroller::LeftMouseButtonGesture);
    layout->addWidget(m_List, 1);
    auto *buttons = new QHBoxLayout;
    m_OkButton = new QPushButton(tr("OK"), this);
    m_OkButton->setObjectName(QStringLiteral("ok"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton *button : {m_OkButton, cancel}) {
        button->setMinimumHeight(Element_widget::touch_height);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_List, &QListWidget::currentRowChanged, this, [this](int row) {
        m_OkButton->setEnabled(row >= 0 && row < m_Tasks.size());
        if (row >= 0 && row < m_Tasks.size())
            set_chosen(m_Tasks[row]);
    });
    connect(m_OkButton, &QPushButton::clicked, this, &Task_chooser::OnOk);
    connect(cancel, &QPushButton::clicked, this, &Task_chooser::OnCancel);
    fill();
}

void Task_chooser::ShowWindow(bool restore)
{
    Element_chooser::ShowWindow(restore);
    Element_widget::place_centred(this, ChooserWidth);
}

QStringList Task_chooser::rows() const
{
    QStringList shown;
    for (int row = 0; m_List && row < m_List->count(); ++row)
        shown.append(m_List->item(row)->text());
    return shown;
}

void Task_chooser::OnOk()
{
    // Nothing chosen: nothing to take.
    if (!get_chosen_task().valid())
        return;
    Element_chooser::OnOk();
}

void Task_chooser::OnCancel()
{
    set_chosen(get_selected());
    Element_chooser::OnCancel();
}

void Task_chooser::taskdata_changed()
{
    if (IsSetUp())
        fill();
}

void Task_chooser::fill()
{
    const Task_data data = get_taskdata();
    m_Tasks.clear();
    m_List->clear();
    int marked = -1;
    for (int index = 0; data.valid() && index < data.num_tasks(); ++index) {
        const Task task = data.get_tasks(index);
        if (!task.valid())
            continue;
        if (Element(task) == get_selected())
            marked = m_Tasks.size();
        m_Tasks.append(task);
        auto *item = new QListWidgetItem(Row(task), m_List);
        item->setSizeHint(QSize(0, Element_widget::touch_height));
    }
    m_Empty->setVisible(m_Tasks.isEmpty());
    m_List->setCurrentRow(marked);
    m_OkButton->setEnabled(marked >= 0);
}

} // namespace TC::Task_data::UI
