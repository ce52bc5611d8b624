#include "Element_widget.h"

#include "ScreenGlobals.h"
#include "TScreen.h"
#include "TTextEditWidget.h"
#include "UI_config.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QListView>
#include <QScroller>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <limits>

namespace TC::Task_data::UI {

namespace {

using namespace Elements::Client;

constexpr int EditorWidth = 420;
// The most characters task data takes for a name (a designator).
constexpr int NameLength = 32;

// An attribute an editor offers: the configuration's name for it, its letter, the code
// of the element it links to (none for a value of its own) and whether a name typed in
// place of a choice makes a new element of that code.
struct SAttribute
{
    const char *name;
    const char *label;
    const char *key;
    const char *linkCode;
    bool typedNameAdds;
};

// A task's status (ISO 11783-10), by its number from 1.
const char *const TaskStatusTexts[] = {
    QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Planned"),
    QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Running"),
    QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Paused"),
    QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Completed"),
    QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Template"),
    QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Canceled"),
};

// The kinds of element a list of the task data offers to edit, as the list names them.
const struct
{
    const char *code;
    const char *label;
} ListedKinds[] = {
    {"TSK", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Task")},
    {"PFD", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Field")},
};

// What a new task or field needs: the rest of their attributes the console fills itself.
QVector<SAttribute> AttributesOf(const QString &code)
{
    if (code == QLatin1String("TSK"))
        return {{"designator", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Name"), "B", nullptr, false},
                {"customer", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Customer"), "C", "CTR", true},
                {"farm", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Farm"), "D", "FRM", true},
                {"partfield", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Field"), "E", "PFD", false},
                {"worker", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Worker"), "F", "WKR", true},
                {"status", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Status"), "G", nullptr, false}};
    if (code == QLatin1String("PFD"))
        return {{"designator", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Name"), "C", nullptr, false},
                {"area", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Area (m²)"), "D", nullptr, false},
                {"customer", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Customer"), "E", "CTR", true},
                {"farm", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Farm"), "F", "FRM", true},
                {"crop_type", QT_TRANSLATE_NOOP("TC::Task_data::UI::Element_widget", "Crop"), "G", "CTP", true}};
    return {};
}

// The name by which an element of the code is offered.
QString NameOf(const Element &element)
{
    const QString name = element.GetDesignator();
    return name.isEmpty() ? element.get_id_as_string() : name;
}

} // namespace

// The tasks and fields of a task data that its editor lists, a row each. A set may hold
// tens of thousands of each: filling walks the root's elements once and keeps them, and a
// row's text is made only when the view shows it, as Select Task lists its tasks.
class Listed_rows : public QAbstractListModel
{
public:
    explicit Listed_rows(QObject *parent) : QAbstractListModel(parent) {}

    void reset(const Task_data &root, const Config *config)
    {
        beginResetModel();
        m_Rows.clear();
        const Detail::NodePtr node = root.node();
        for (int kind = 0; node && kind < int(std::size(ListedKinds)); ++kind) {
            const QString code = QLatin1String(ListedKinds[kind].code);
            if (config && !config->element_list_enabled(root, code))
                continue;
            const bool everyElement = !config || config->element_full_ids.isEmpty();
            for (const Detail::NodePtr &child : qAsConst(node->children)) {
                if (child->code != code)
                    continue;
                if (!everyElement && !config->is_element_shown(Element::from_node(child).get_full_id()))
                    continue;
                m_Rows.append({child, kind});
            }
        }
        endResetModel();
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_Rows.size(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_Rows.size())
            return QVariant();
        if (role == Qt::DisplayRole) {
            const SRow &row = m_Rows.at(index.row());
            return QStringLiteral("%1: %2").arg(Element_widget::tr(ListedKinds[row.kind].label),
                                                 NameOf(Element::from_node(row.node)));
        }
        if (role == Qt::SizeHintRole)
            return QSize(0, Element_widget::touch_height);
        return QVariant();
    }

    Element element(int row) const
    {
        return row >= 0 && row < m_Rows.size() ? Element::from_node(m_Rows.at(row).node) : Element();
    }

    void clear()
    {
        beginResetModel();
        m_Rows.clear();
        endResetModel();
    }

private:
    struct SRow
    {
        Detail::NodePtr node;
        int kind;
    };
    QVector<SRow> m_Rows;
};

Element_widget::Element_widget(QWidget *parent, const Elements::Client::Element &element)
    : TWindow(parent)
    , m_Designator(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    m_Designator->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Designator);
    Set_element(element);
}

void Element_widget::Setup()
{
    if (IsSetUp())
        return;
    TWindow::Setup();
    setAutoFillBackground(true);
    // The console gives its fields the dark ground of its screens; this editor is a light
    // form, so what its fields show is written dark on white.
    QPalette form = palette();
    form.setColor(QPalette::Base, Qt::white);
    form.setColor(QPalette::Text, Qt::black);
    setPalette(form);
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    m_Form = new QFormLayout;
    layout->addLayout(m_Form);
    m_Listed = new Listed_rows(this);
    m_List = new QListView(this);
    m_List->setObjectName(QStringLiteral("elements"));
    m_List->setMinimumHeight(3 * touch_height);
    // Every row a touch high: the view lays out the rows without asking each for its size.
    m_List->setUniformItemSizes(true);
    m_List->setModel(m_Listed);
    QScroller::grabGesture(m_List->viewport(), QScroller::LeftMouseButtonGesture);
    m_List->hide();
    layout->addWidget(m_List);
    connect(m_List, &QListView::clicked, this, &Element_widget::OpenListed);
    auto *buttons = new QHBoxLayout;
    m_OkButton = new QPushButton(tr("OK"), this);
    m_OkButton->setObjectName(QStringLiteral("ok"));
    m_CancelButton = new QPushButton(tr("Cancel"), this);
    m_CancelButton->setObjectName(QStringLiteral("cancel"));
    for (QPushButton *button : {m_OkButton, m_CancelButton}) {
        button->setMinimumHeight(touch_height);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_OkButton, &QPushButton::clicked, this, &Element_widget::OnOk);
    connect(m_CancelButton, &QPushButton::clicked, this, &Element_widget::OnCancel);
    BuildRows();
}

void Element_widget::ShowWindow(bool restore)
{
    TWindow::ShowWindow(restore);
    place_centred(this, EditorWidth);
}

void Element_widget::place_centred(QWidget *window, int width)
{
    QRect over;
    if (const QWidget *parent = window->parentWidget())
        over = QRect(QPoint(0, 0), parent->size());
    else if (const QScreen *screen = window->screen())
        over = screen->geometry();
    // Over the whole panel, a window stands above the dashboard, whose blocks take the
    // presses below it.
    if (over.height() >= SCREEN_HEIGHT && over.height() > TYPICAL_DASHBOARD_HEIGHT)
        over.setBottom(over.bottom() - TYPICAL_DASHBOARD_HEIGHT);
    // The size its rows need as they stand now, not as they stood before a change of
    // rows took effect: a window that grew after its placing would reach below it. Rows
    // just added to a window that shows would show only once the events are handled;
    // they show now, so that they count.
    if (window->isVisible()) {
        for (QWidget *child : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && !child->isVisible()
                && !(child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->testAttribute(Qt::WA_WState_Hidden)))
                child->show();
        }
    }
    if (QLayout *layout = window->layout())
        layout->activate();
    const QSize needed = window->sizeHint().expandedTo(window->minimumSizeHint());
    window->resize(qMax(width, needed.width()), qMin(needed.height(), over.height()));
    QPoint corner = over.center() - QPoint(window->width() / 2, window->height() / 2);
    corner.setY(qMax(over.top(), qMin(corner.y(), over.bottom() + 1 - window->height())));
    window->move(corner);
}

void Element_widget::Set_element(const Elements::Client::Element &element)
{
    m_Element = element;
    // The task data itself has no name of its own.
    m_Designator->setText(element.GetKind() == Task_data::Kind ? tr("Task Data") : element.GetDesignator());
}

void Element_widget::set_element(const Elements::Client::Element &element, bool editable,
                                 const Elements::Client::Task_data &taskData, int listId, bool add)
{
    if (add && element.valid() && taskData.valid() && element.get_parent() != taskData)
        Elements::Client::Detail::Adopt(taskData.node(), element.node());
    m_TaskData = taskData;
    m_ListId = listId;
    m_Editable = editable;
    m_ListedFrom = Elements::Client::Task_data();
    Set_element(element);
    if (IsSetUp())
        BuildRows();
}

QStringList Element_widget::shown_attributes() const
{
    QStringList names;
    for (const SRow &row : m_Rows)
        names << row.name;
    return names;
}

void Element_widget::ClearRows()
{
    if (m_TextEditor)
        m_TextEditor->hide();
    while (m_Form->rowCount() > 0)
        m_Form->removeRow(0);
    m_Rows.clear();
}

void Element_widget::BuildRows()
{
    ClearRows();
    if (m_OkButton)
        m_OkButton->setVisible(m_Editable);
    if (m_CancelButton)
        m_CancelButton->setText(m_Editable ? tr("Cancel") : tr("Close"));
    if (m_List)
        m_List->hide();
    if (!m_Editable || !m_Element.valid())
        return;
    if (m_Element.GetKind() == Task_data::Kind) {
        ListElements();
        return;
    }
    for (const SAttribute &attribute : AttributesOf(m_Element.GetKind())) {
        const QString name = QLatin1String(attribute.name);
        if (m_Config && !m_Config->attribute_enabled(m_Element, name))
            continue;
        SRow row;
        row.name = name;
        row.label = tr(attribute.label);
        row.key = QLatin1String(attribute.key);
        QWidget *editor = nullptr;
        if (name == QLatin1String("status")) {
            row.fixedValues = true;
            row.choice = new QComboBox(this);
            // Rows a finger hits, as the editable choices have them.
            row.choice->setItemDelegate(new QStyledItemDelegate(row.choice));
            const int status = m_Element.get_attribute(row.key).toInt();
            for (int value = 1; value <= int(std::size(TaskStatusTexts)); ++value) {
                row.choice->addItem(tr(TaskStatusTexts[value - 1]), value);
                row.choice->setItemData(value - 1, QSize(0, touch_height), Qt::SizeHintRole);
                if (value == status)
                    row.choice->setCurrentIndex(value - 1);
            }
            // Shown to all, changed where the configuration lets the operator change it.
            row.choice->setEnabled(m_Config && m_Config->get_attribute_options(m_Element.GetKind(), name).editable);
            editor = row.choice;
        } else if (!attribute.linkCode) {
            row.text = new QLineEdit(m_Element.get_attribute(row.key), this);
            if (name == QLatin1String("area"))
                row.text->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), row.text));
            else
                row.text->setMaxLength(NameLength);
            editor = row.text;
        } else {
            row.linkCode = QLatin1String(attribute.linkCode);
            row.choice = new QComboBox(this);
            // A name typed picks the element of that name, or names a new one where that
            // kind of element is no more than its name.
            row.choice->setEditable(true);
            row.adds = attribute.typedNameAdds;
            row.choice->setInsertPolicy(QComboBox::NoInsert);
            row.choice->lineEdit()->setMaxLength(NameLength);
            row.choice->addItem(QString(), QString());
            row.choice->setItemData(0, QSize(0, touch_height), Qt::SizeHintRole);
            const QString linked = m_Element.has_attribute(row.key) ? m_Element.get_attribute(row.key) : QString();
            for (int index = 0; m_TaskData.valid() && index < m_TaskData.num_children(row.linkCode); ++index) {
                const Element target = m_TaskData.get_child(row.linkCode, index);
                row.choice->addItem(NameOf(target), target.get_id_as_string());
                row.choice->setItemData(row.choice->count() - 1, QSize(0, touch_height), Qt::SizeHintRole);
                if (!linked.isEmpty() && target.get_id_as_string() == linked)
                    row.choice->setCurrentIndex(row.choice->count() - 1);
            }
            editor = row.choice;
        }
        editor->setObjectName(name);
        editor->setMinimumHeight(touch_height);
        if (QLineEdit *field = TextField(row))
            field->installEventFilter(this);
        m_Form->addRow(row.label, editor);
        m_Rows.append(row);
    }
}

QLineEdit *Element_widget::TextField(const SRow &row)
{
    if (row.text)
        return row.text;
    return row.choice && row.choice->isEditable() ? row.choice->lineEdit() : nullptr;
}

bool Element_widget::eventFilter(QObject *watched, QEvent *event)
{
    // A finger lifted on a field, not one drawn off it.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        for (const SRow &row : qAsConst(m_Rows)) {
            QLineEdit *field = TextField(row);
            if (field && field == watched && field->isEnabled() && mouse->button() == Qt::LeftButton
                && field->rect().contains(mouse->pos())) {
                EditText(row);
                break;
            }
        }
    }
    return TWindow::eventFilter(watched, event);
}

void Element_widget::EditText(const SRow &row)
{
    QLineEdit *field = TextField(row);
    if (!field)
        return;
    if (!m_TextEditor) {
        m_TextEditor = new TTextEditWidget(this);
        // A window of its own over the whole panel: this one, in the middle of the panel,
        // leaves the keys no room.
        m_TextEditor->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        m_TextEditor->setObjectName(QStringLiteral("ElementText"));
        connect(m_TextEditor, &TTextEditWidget::NewText, this, [this](const QString &text) {
            if (m_EditedField)
                m_EditedField->setText(text);
            m_EditedField = nullptr;
        });
        connect(m_TextEditor, &TTextEditWidget::Cancel, this, [this] { m_EditedField = nullptr; });
    }
    m_EditedField = field;
    m_TextEditor->SetPrompt(row.label);
    m_TextEditor->SetMaxLength(field->maxLength());
    // An area takes digits only, as its field does.
    m_TextEditor->GetLineEdit()->setValidator(field->validator());
    // The name is what the element is known by; the rest may be left empty.
    m_TextEditor->SetAllowEmpty(row.name != QLatin1String("designator"));
    m_TextEditor->SetValue(field->text());
    QRect room;
    if (MainScreen)
        room = QRect(MainScreen->mapToGlobal(QPoint()), MainScreen->size());
    else if (const QScreen *screen = this->screen())
        room = screen->geometry();
    const int height = std::max(field->height(), int(touch_height));
    const int top = field->mapToGlobal(QPoint(0, (field->height() - height) / 2)).y();
    m_TextEditor->ShowAt(
        QRect(room.left(), std::clamp(top, room.top(), std::max(room.top(), room.bottom() + 1 - height)), room.width(),
              height),
        room);
    m_TextEditor->GetLineEdit()->setFocus();
    // What is typed first replaces the text the field shows.
    m_TextEditor->GetLineEdit()->selectAll();
}

void Element_widget::hideEvent(QHideEvent *event)
{
    // An editor left open would type for a window no longer there.
    if (m_TextEditor)
        m_TextEditor->hide();
    m_EditedField = nullptr;
    TWindow::hideEvent(event);
}

Elements::Client::Element Element_widget::LinkTarget(const SRow &row)
{
    const QString typed = row.choice->currentText().trimmed();
    if (typed.isEmpty())
        return Element();
    for (int index = 0; index < m_TaskData.num_children(row.linkCode); ++index) {
        const Element target = m_TaskData.get_child(row.linkCode, index);
        if (NameOf(target) == typed)
            return target;
    }
    if (!row.adds)
        return Element();
    // A name the task data does not know yet: the element it names joins it.
    Element added = m_TaskData.create_child(row.linkCode, true);
    added.set_attribute(QStringLiteral("A"),
                        row.linkCode + QString::number(m_TaskData.get_element_man().get_free_uid(row.linkCode, false)));
    added.set_attribute(QStringLiteral("B"), typed);
    return added;
}

void Element_widget::ListElements()
{
    m_Listed->reset(Task_data(m_Element), m_Config);
    m_List->scrollToTop();
    m_List->show();
}

void Element_widget::OpenListed(const QModelIndex &index)
{
    const Task_data root(m_Element);
    const Element element = m_Listed->element(index.row());
    if (!element.valid() || element.get_parent() != root)
        return;
    // The list lets go of the elements it held while the element is edited.
    m_Listed->clear();
    m_ListedFrom = root;
    m_TaskData = root;
    Set_element(element);
    BuildRows();
    place_centred(this, EditorWidth);
}

void Element_widget::BackToList()
{
    const Task_data root = m_ListedFrom;
    m_ListedFrom = Task_data();
    m_TaskData = Task_data();
    Set_element(root);
    BuildRows();
    place_centred(this, EditorWidth);
}

void Element_widget::OnCancel()
{
    if (m_ListedFrom.valid()) {
        BackToList();
        return;
    }
    TWindow::OnCancel();
}

void Element_widget::OnOk()
{
    if (!m_Editable || !m_Element.valid() || !m_TaskData.valid()) {
        TWindow::OnOk();
        return;
    }
    // The name is what the element is known by: one without it is not taken.
    for (const SRow &row : qAsConst(m_Rows)) {
        if (row.name == QLatin1String("designator") && row.text->text().trimmed().isEmpty()) {
            row.text->setFocus();
            return;
        }
    }
    Element customer;
    for (const SRow &row : qAsConst(m_Rows)) {
        if (row.fixedValues) {
            if (row.choice->isEnabled())
                m_Element.set_attribute(row.key, row.choice->currentData().toString());
            continue;
        }
        if (row.text) {
            const QString text = row.text->text().trimmed();
            if (!text.isEmpty())
                m_Element.set_attribute(row.key, text);
            else if (Detail::Attribute *value = m_Element.node()->find(row.key))
                value->included = false;
            continue;
        }
        const Element target = LinkTarget(row);
        if (target.valid()) {
            m_Element.set_attribute(row.key, target.get_id_as_string());
        } else if (Detail::Attribute *link = m_Element.node()->find(row.key)) {
            link->included = false;
        }
        if (row.linkCode == QLatin1String("CTR"))
            customer = target;
        // A farm named here for the first time belongs to the customer named with it.
        if (row.linkCode == QLatin1String("FRM") && target.valid() && customer.valid()
            && !target.has_attribute(QStringLiteral("I")))
            Element(target).set_attribute(QStringLiteral("I"), customer.get_id_as_string());
    }
    Set_element(m_Element);
    if (m_ListedFrom.valid()) {
        BackToList();
        return;
    }
    TWindow::OnOk();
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
