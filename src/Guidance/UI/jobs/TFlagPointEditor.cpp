/*
 * Lets the operator pick one icon from a grid of checkable buttons and type a name, and passes
 * both on to its owner. A button's id in the group equals its icon's index, so the selected type
 * is simply the checked id. User presses and name edits are signalled as they happen, while OK and
 * Cancel first run the base window's handling and then emit their own signal. The icons may be set
 * before or after Setup, since the grid exists from construction.
 */
#include "TFlagPointEditor.h"

#include "FlagPointIcons.h"
#include "ScreenGlobals.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPixmap>

namespace {

// The shared backgrounds of the task window's buttons, and of a checked icon.
constexpr SharedPixmapId FlagPointEditorButtonBackground = SharedPixmapId(0);
constexpr SharedPixmapId FlagPointEditorButtonSelected = SharedPixmapId(1);
constexpr SharedPixmapId CheckedBackground = SharedPixmapId(6);

} // namespace

TFlagPointEditor::TFlagPointEditor(QWidget *parent)
    : TTaskWindow(parent), m_IconContainer(new QWidget(GetContentWidget())),
      m_Group(new QButtonGroup(GetContentWidget())), m_Grid(new QGridLayout),
      m_NameRow(new TPropertyWidget(GetContentWidget(), -1))
{
    m_Grid->setSpacing(0);
    m_NameRow->SetPropertyName(tr("Flag Point Name"));
    m_NameRow->SetPropertyType(TPropertyWidget::TextProperty, nullptr);
    TEditItem name;
    name.Kind = TEditItem::TextKind;
    name.MaxLength = MaxNameLength;
    name.KeyboardEntry = true;
    m_NameRow->SetProperties(name);
    m_NameRow->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    // Signal to signal: a press goes out with the icon's index. QButtonGroup emits this for
    // clicks, not for setChecked, which keeps SelectIcon silent.
    connect(m_Group, QOverload<int>::of(&QButtonGroup::buttonClicked), this, &TFlagPointEditor::ButtonChecked);
    connect(m_NameRow, &TPropertyWidget::ValueChanged, this, &TFlagPointEditor::HandleTextChanged);
}

void TFlagPointEditor::Setup()
{
    TTaskWindow::Setup();
    // The grid was created without a parent. Setting it here gives it to the container, and
    // buttons that SetIcons added earlier are reparented to the container as well.
    m_IconContainer->setLayout(m_Grid);
    m_IconContainer->setContentsMargins(0, 0, 0, 0);
    m_Grid->setContentsMargins(0, 0, 0, 0);
    AddWidgetToLayout(m_IconContainer);
    AddWidgetToLayout(m_NameRow);
    m_NameRow->setVisible(true);
}

void TFlagPointEditor::SetIcons(const QList<QImage> &icons)
{
    m_Icons = FlagPointIcons::Scaled(icons);
    // buttons() returns a list of its own, so removing from the group does not disturb the loop.
    // The old buttons leave the group at once, freeing their ids for the new ones, and are hidden
    // because deleteLater destroys them only when control is back in the event loop.
    for (QAbstractButton *button : m_Group->buttons()) {
        m_Group->removeButton(button);
        button->hide();
        button->deleteLater();
    }
    for (int i = 0; i < m_Icons.size(); ++i) {
        auto *button = new TPushButton(GetContentWidget(), QString(), FlagPointEditorButtonBackground, FlagPointEditorButtonSelected, -1, QString());
        button->setObjectName(QStringLiteral("FlagPoint%1").arg(i));
        button->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
        const QPixmap icon = QPixmap::fromImage(m_Icons[i]);
        button->SetIconPixmaps(icon, icon);
        button->setCheckable(true);
        button->SetBackgroundChecked(CheckedBackground);
        button->setAutoExclusive(true);
        button->SetIconPosition(
            QPoint((button->width() - icon.width()) / 2, (button->height() - icon.height()) / 2));
        // Fills row by row: with five to a row, icon 7 lands in row 1, column 2.
        m_Grid->addWidget(button, i / IconsPerRow, i % IconsPerRow);
        button->setVisible(true);
        m_Group->addButton(button, i);
    }
    // With an empty icon list there is no button 0, and nothing gets checked.
    SelectIcon(0);
    ResizeToScrollArea(false);
}

void TFlagPointEditor::SelectIcon(int type)
{
    if (QAbstractButton *button = m_Group->button(type))
        button->setChecked(true);
}

void TFlagPointEditor::SetName(const QString &name)
{
    m_NameRow->SetPropertyValue(name);
}

QString TFlagPointEditor::GetName() const
{
    return m_NameRow->GetPropertyValue();
}

int TFlagPointEditor::GetSelectedType() const
{
    return m_Group->checkedId();
}

void TFlagPointEditor::HandleTextChanged()
{
    emit TextChanged(m_NameRow->GetPropertyValue());
}

void TFlagPointEditor::OnOk()
{
    TTaskWindow::OnOk();
    emit Accepted();
}

void TFlagPointEditor::OnCancel()
{
    TTaskWindow::OnCancel();
    emit Rejected();
}
