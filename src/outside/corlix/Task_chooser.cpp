#include "Task_chooser.h"

#include "Element_widget.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScroller>
#include <QVBoxLayout>
#include <QVector>

namespace TC::Task_data::UI {

using namespace Elements::Client;

namespace {

constexpr int ChooserWidth = 480;

} // namespace

// The tasks of a task data, a row each. A set may hold tens of thousands of tasks: filling
// walks the root's elements once, and a row's text is made only when the view shows it, so
// the list opens at once however many tasks there are. The customers, farms and fields
// the rows name are looked up by number in a table made in the same walk, not by a search
// of the whole task data for every row.
class Task_rows : public QAbstractListModel
{
public:
    explicit Task_rows(QObject *parent) : QAbstractListModel(parent) {}

    // The tasks of data in document order; the row of marked, -1 when it is none of them.
    int reset(const Task_data &data, const Element &marked)
    {
        beginResetModel();
        m_Tasks.clear();
        m_Named.clear();
        int markedRow = -1;
        static const QString IdKey = QStringLiteral("A");
        const Detail::NodePtr root = data.node();
        for (int index = 0; root && index < root->children.size(); ++index) {
            const Detail::NodePtr &child = root->children.at(index);
            if (child->code == Task::Kind) {
                if (child == marked.node())
                    markedRow = m_Tasks.size();
                m_Tasks.append(child);
                continue;
            }
            if (child->code != Customer::Kind && child->code != Farm::Kind && child->code != Partfield::Kind)
                continue;
            const Detail::Attribute *id = child->find(IdKey);
            qint32 number = 0;
            if (!id || !id->included || !Detail::ParseId(id->text, child->code, number))
                continue;
            // The first of a number, as a link finds it.
            QHash<qint32, Detail::NodePtr> &named = m_Named[child->code];
            if (!named.contains(number))
                named.insert(number, child);
        }
        endResetModel();
        return markedRow;
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_Tasks.size(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_Tasks.size())
            return QVariant();
        if (role == Qt::DisplayRole)
            return text(index.row());
        if (role == Qt::SizeHintRole)
            return QSize(0, Element_widget::touch_height);
        return QVariant();
    }

    Task task(int row) const
    {
        return row >= 0 && row < m_Tasks.size() ? Task(Element::from_node(m_Tasks.at(row))) : Task();
    }

    // "task - customer, farm, field", a name it lacks left out.
    QString text(int row) const
    {
        const Task task = this->task(row);
        QStringList where;
        const QString customer = Customer(target(task.customer(), Customer::Kind)).designator().get();
        const QString farm = Farm(target(task.farm(), Farm::Kind)).designator().get();
        const QString field = Partfield(target(task.partfield(), Partfield::Kind)).designator().get();
        for (const QString &name : {customer, farm, field}) {
            if (!name.isEmpty())
                where.append(name);
        }
        const QString name = task.designator().get().isEmpty() ? task.get_id_as_string() : task.designator().get();
        return where.isEmpty() ? name : name + QStringLiteral(" - ") + where.join(QStringLiteral(", "));
    }

private:
    // The element the link names. The root's own elements are the first a search of the
    // task data meets; a link to none of them (an element deeper down, or one linked to
    // before it joined the task data) takes the link's own search, for that row alone.
    Element target(const Attributes::Client::LinkedID &link, const QString &code) const
    {
        qint32 number = 0;
        if (link.get(number)) {
            if (const Detail::NodePtr found = m_Named.value(code).value(number))
                return Element::from_node(found);
        }
        return link.target();
    }

    QVector<Detail::NodePtr> m_Tasks;
    QHash<QString, QHash<qint32, Detail::NodePtr>> m_Named;
};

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
    m_Rows = new Task_rows(this);
    m_List = new QListView(this);
    m_List->setObjectName(QStringLiteral("tasks"));
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row a touch high: the view lays out the rows without asking each for its size.
    m_List->setUniformItemSizes(true);
    m_List->setModel(m_Rows);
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
    connect(m_List->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                const Task task = m_Rows->task(current.isValid() ? current.row() : -1);
                m_OkButton->setEnabled(task.valid());
                if (task.valid())
                    set_chosen(task);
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
    for (int row = 0; m_Rows && row < m_Rows->rowCount(QModelIndex()); ++row)
        shown.append(m_Rows->text(row));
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
    const int marked = m_Rows->reset(get_taskdata(), get_selected());
    m_Empty->setVisible(m_Rows->rowCount(QModelIndex()) == 0);
    const QModelIndex current = m_Rows->index(marked, 0);
    m_List->setCurrentIndex(current);
    // The view keeps the place it had in the rows before: a list with no task marked opens
    // at its first, never part-way down a set that is no longer there.
    if (current.isValid())
        m_List->scrollTo(current, QAbstractItemView::PositionAtCenter);
    else
        m_List->scrollToTop();
    m_OkButton->setEnabled(marked >= 0);
}

} // namespace TC::Task_data::UI
