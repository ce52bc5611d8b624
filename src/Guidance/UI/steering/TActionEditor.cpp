/*
 * Edits headland actions through a table with one row per action and a pane of editors beneath it.
 * m_binding ties a row's cell to its action; a click goes through ConfigureActionForItem to
 * ConfigureAction, which empties the pane and builds it anew. Changed rows report through one
 * signal mapper: the state row carries a number and ends in SetActionEnabled, property rows carry
 * the action and end in PropertyChanged. Both write into the action at once, and OnOk has the
 * bound actions store themselves. AddAction has to run before ShowWindow, which fills in names and
 * icons.
 */
#include "TActionEditor.h"

#include "ScreenGlobals.h"
#include "TAction.h"
#include "TEditProperty.h"
#include "TPropertyWidget.h"
#include "TScrollArea.h"
#include "TShadowedLabel.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>

namespace {

constexpr int ActionEditorTableStyle = 27;
constexpr int PresetSize = 425;
// Option texts past the first that make a non-numeric property a choice.
constexpr int LastChoiceOption = 41;

TEditItem ColumnItem()
{
    TEditItem item;
    item.Title = TActionEditor::tr("Action Name");
    item.Kind = TEditItem::TextKind;
    item.Minimum = 0;
    item.Maximum = 0;
    item.Value = 0;
    item.Step = 1;
    return item;
}

// Without the number kind, a second option makes the property a choice and a lone one leaves it
// free text. Options "None" and "Beep" have a text at index 1 and give a list; a single "Hello"
// yields a null string there, as value() does past the end, and gives a text field.
int KindOf(const TEditItem &item)
{
    if (item.Kind == TEditItem::NumberKind)
        return TPropertyWidget::NumberProperty;
    for (int option = 1; option <= LastChoiceOption; ++option) {
        if (!item.Options.value(option).isNull())
            return TPropertyWidget::ListProperty;
    }
    return TPropertyWidget::TextProperty;
}

} // namespace

TActionEditor::TActionEditor(QWidget *parent)
    : TTaskWindow(parent), m_columnItem(ColumnItem()), m_pane(new QWidget), m_paneLayout(new QVBoxLayout(m_pane)),
      m_scrollArea(new TScrollArea(this, true, false)), m_mapper(new QSignalMapper(this))
{
    m_table = new TTableWidget(0, 1, m_columnItem, this, ActionEditorTableStyle);
    m_table->SetTableSize(0, 1, false, 1);
    m_table->SetShowVerticalHeaderItem(false);

    m_paneLayout->setSpacing(0);
    m_paneLayout->setContentsMargins(0, 0, 0, 0);
    m_pane->setAutoFillBackground(false);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(m_pane);
    m_scrollArea->viewport()->setAutoFillBackground(false);

    auto *content = qobject_cast<QVBoxLayout *>(GetContentWidget()->layout());
    content->setContentsMargins(0, 10, 0, TASK_WINDOW_CONTROLS_HEIGHT);
    auto *tableLayout = new QVBoxLayout;
    tableLayout->setContentsMargins(3, 0, 3, 0);
    tableLayout->addWidget(m_table);
    content->addLayout(tableLayout);
    content->addWidget(m_scrollArea);

    connect(m_table, &TTableWidget::ItemClicked, this, &TActionEditor::ConfigureActionForItem);
    // A sender mapped to a number fires only mappedInt and one mapped to an object only
    // mappedObject, so state row and property rows do not reach each other's slot.
    connect(m_mapper, &QSignalMapper::mappedObject, this, &TActionEditor::PropertyChanged);
    connect(m_mapper, &QSignalMapper::mappedInt, this, &TActionEditor::SetActionEnabled);
}

TActionEditor::~TActionEditor() = default;

void TActionEditor::AddAction(TAction *action)
{
    if (!action)
        return;
    // Read before the table grows, the count is the new row's index: with three rows present the
    // action lands at row 3. Its name and icon stay unset until ShowWindow.
    const int row = m_table->rowCount();
    m_table->SetTableSize(row + 1, 1, false, 1);
    m_binding.insert(m_table->item(row, 0), action);
}

void TActionEditor::Setup()
{
    SetPresetSize(PresetSize);
    TTaskWindow::Setup();
    SetTitle(tr("Configure Headland Actions"));
    GetCancelButton()->hide();
    m_table->SetMaximumTableHeight(GetContentWidget()->height(), false);
}

void TActionEditor::MakeSystemConnections()
{
    if (TVerdaController *controller = VerdaControllerPtr) {
        connect(this, &TTaskWindow::WindowShown, controller,
                &TVerdaController::OnJobFieldOrTaskDataOperationStarted);
        connect(this, &TTaskWindow::WindowHidden, controller,
                &TVerdaController::OnJobFieldOrTaskDataOperationFinished);
    }
}

void TActionEditor::ShowWindow(bool modal)
{
    for (QWidget *widget : m_pane->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        widget->hide();
    // Forgetting the current action lets the first row be configured afresh even if it was the one
    // last shown; ConfigureActionForItem would otherwise return early.
    m_currentAction = nullptr;
    const QMap<QTableWidgetItem *, TAction *> bound = m_binding;
    m_binding.clear();
    const int rows = m_table->rowCount();
    if (rows > 0 && rows == bound.size()) {
        for (int row = 0; row < rows; ++row) {
            QTableWidgetItem *item = m_table->item(row, 0);
            TAction *action = bound.value(item);
            m_binding.insert(item, action);
            if (!action)
                continue;
            m_table->SetTableStringValue(row, 0, action->Name());
            m_table->SetIconForItem(row, 0, action->IsEnabled());
        }
        ConfigureActionForItem(0, 0);
        m_table->SelectTableItem(0, 0);
    }
    TTaskWindow::ShowWindow(modal);
}

void TActionEditor::ConfigureActionForItem(int row, int column)
{
    TAction *action = m_binding.value(m_table->item(row, column));
    if (!action || action == m_currentAction)
        return;
    m_currentAction = action;
    ConfigureAction(action);
}

void TActionEditor::ConfigureAction(TAction *action)
{
    // A call arriving during the event pass below only leaves its action behind, and the last one
    // wins: clicks on a second and then a third action while the first is being built lead to the
    // third alone being built afterwards.
    if (m_configuring) {
        m_pendingAction = action;
        return;
    }
    m_configuring = true;
    m_pane->setUpdatesEnabled(false);

    // m_rows is emptied before events run, so a slot called during that pass finds no rows instead
    // of deleted ones.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (QWidget *widget : m_pane->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        widget->deleteLater();
    // The old editors go before the new ones come: a zoom slider's going ends its preview.
    QCoreApplication::processEvents();
    // processEvents() does not carry out these deferred deletions by itself; this call does, for
    // every object waiting in the thread, not just the pane's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The state row must come first in both m_rows and the layout: SetActionEnabled reads its
    // value from the first row and switches the widgets from layout index 1 on.
    auto *state = new TPropertyWidget(m_pane, -1);
    state->setFixedHeight(PROPERTY_WIDGET_HEIGHT_MULTILINE);
    state->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_paneLayout->addWidget(state);
    m_rows.append(state);
    m_mapper->setMapping(state, 0);
    connect(state, &TPropertyWidget::ValueChanged, m_mapper, qOverload<>(&QSignalMapper::map));
    TEditItem stateItem;
    stateItem.Title = tr("Action State");
    stateItem.Kind = TEditItem::ChoiceKind;
    stateItem.Minimum = 0;
    stateItem.Maximum = 1;
    stateItem.Step = 1;
    stateItem.Value = action->IsEnabled() ? 1 : 0;
    stateItem.Options.append(tr("Disabled"));
    stateItem.Options.append(tr("Enabled"));
    state->SetProperties(stateItem);
    state->SetNumericalValue(stateItem.Value);
    state->SetPropertyName(stateItem.Title);
    state->setToolTip(tr("Enable or disable this action"));

    if (QWidget *editor = action->CreateEditor(m_pane)) {
        m_paneLayout->addWidget(editor);
        editor->setFixedHeight(PROPERTY_WIDGET_HEIGHT_MULTILINE);
        for (TShadowedLabel *label : editor->findChildren<TShadowedLabel *>())
            label->setStyleSheet(QStringLiteral("TShadowedLabel { color: white; } "));
        editor->setEnabled(action->IsEnabled());
        editor->show();
    } else {
        const QList<TEditProperty *> &properties = action->Properties();
        for (int j = 0; j < properties.size(); ++j) {
            auto *row = new TPropertyWidget(m_pane, -1);
            row->setFixedHeight(PROPERTY_WIDGET_HEIGHT_MULTILINE);
            row->setEnabled(action->IsEnabled());
            m_rows.append(row);
            m_paneLayout->addWidget(row);
            connect(row, &TPropertyWidget::ValueChanged, m_mapper, qOverload<>(&QSignalMapper::map));
        }
        for (int j = 0; j < properties.size(); ++j) {
            // Index 0 is the state row, so property 0 is shown by row 1.
            TPropertyWidget *row = m_rows.at(j + 1);
            TEditItem item;
            properties.at(j)->CopyToEditItem(item);
            const int kind = KindOf(item);
            // The rows of one action all carry that same action, so PropertyChanged learns whose
            // value changed but not which one, and reads them all.
            m_mapper->setMapping(row, action);
            row->setToolTip(action->Description());
            row->SetPropertyType(kind, nullptr);
            row->SetPropertyName(item.Title);
            row->SetProperties(item);
            if (kind == TPropertyWidget::TextProperty)
                row->SetPropertyValue(item.Options.value(0));
            else
                row->SetNumericalValue(item.Value);
            row->show();
            row->repaint();
        }
    }
    m_pane->setUpdatesEnabled(true);
    m_configuring = false;

    // Emptied before the nested call, so that call can queue an action of its own. An action equal
    // to the one just built is not built again.
    TAction *pending = m_pendingAction;
    m_pendingAction = nullptr;
    if (pending && pending != action)
        ConfigureAction(pending);
}

// The argument is unused, as just the state row is mapped to a number; the state is read from that
// row, 0 for disabled and 1 for enabled. Walking the layout instead of m_rows also reaches an
// action's own editor.
void TActionEditor::SetActionEnabled(int)
{
    if (!m_currentAction || m_rows.isEmpty())
        return;
    const bool enabled = m_rows.first()->GetNumericalValue() != 0.0;
    m_currentAction->SetEnabled(enabled);
    for (int i = 1; i < m_paneLayout->count(); ++i) {
        if (QWidget *widget = m_paneLayout->itemAt(i)->widget())
            widget->setEnabled(enabled);
    }
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_binding.value(m_table->item(row, 0)) == m_currentAction)
            m_table->SetIconForItem(row, 0, enabled);
    }
}

// Rows find their property by the displayed name, so names have to differ within one action. The
// bound on m_rows.size() also covers an action with its own editor, where the state row is the
// only row.
void TActionEditor::PropertyChanged(QObject *object)
{
    auto *action = qobject_cast<TAction *>(object);
    if (!action)
        return;
    const int count = action->Properties().size();
    for (int i = 1; i <= count && i < m_rows.size(); ++i) {
        const TPropertyWidget *row = m_rows.at(i);
        TEditProperty *property = action->PropertyForName(row->GetPropertyName());
        if (!property)
            continue;
        if (row->GetPropertyType() == TPropertyWidget::TextProperty) {
            property->SetText(row->GetPropertyValue());
        } else {
            property->Value = row->GetNumericalValue();
        }
    }
}

void TActionEditor::OnOk()
{
    // Several actions may have been edited since the window opened, so the bound ones are all
    // stored, not just the selected one.
    for (TAction *action : m_binding) {
        if (action)
            action->Store();
    }
    if (m_currentAction)
        m_currentAction->Store();
    m_currentAction = nullptr;
    TTaskWindow::OnOk();
}
