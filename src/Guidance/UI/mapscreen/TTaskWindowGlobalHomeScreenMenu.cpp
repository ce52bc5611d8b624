#include "TTaskWindowGlobalHomeScreenMenu.h"

#include "ScreenGlobals.h"
#include "TPushButton.h"

#include <QCoreApplication>

namespace {

constexpr int MenuWidth = 150;

QString TaskWindowGlobalHomeScreenMenuTranslate(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("TTaskWindowGlobalHomeScreenMenu", text, comment);
}

// Shared by every menu, in the operator's language of the start.
const QString &ActiveText()
{
    static const QString text = QObject::tr("Active");
    return text;
}

const QString &InactiveText()
{
    static const QString text = QObject::tr("Inactive");
    return text;
}

TPushButton *MenuButton(QWidget *parent)
{
    auto *button = new TPushButton(parent, QString(), SharedPixmapId(0), SharedPixmapId(1), -1, QString());
    button->setFixedHeight(TASK_WINDOW_BUTTON_HEIGHT);
    button->SetAlignment(Qt::AlignCenter, false);
    return button;
}

} // namespace

TTaskWindowGlobalHomeScreenMenu::TTaskWindowGlobalHomeScreenMenu(QWidget *parent)
    : TTaskWindow(parent)
{
    SetPresetSize(MenuWidth);
}

TTaskWindowGlobalHomeScreenMenu::~TTaskWindowGlobalHomeScreenMenu()
{
    if (m_ActivateButton)
        disconnect(m_ActivateButton, nullptr, this, nullptr);
    if (m_DeleteButton)
        disconnect(m_DeleteButton, nullptr, this, nullptr);
}

void TTaskWindowGlobalHomeScreenMenu::Setup()
{
    TTaskWindow::Setup();
    m_ActivateButton = MenuButton(GetContentWidget());
    m_ActivateButton->SetText(InactiveText(), InactiveText(), true, QString(), false);
    m_ActivateButton->setCheckable(true);
    m_ActivateButton->setChecked(false);
    m_ActivateButton->SetBackgroundChecked(SharedPixmapId(1));
    m_ActivateButton->SetToolTip(TaskWindowGlobalHomeScreenMenuTranslate("Toggle active state of Global Home Screen", "ToolTip"));
    AddWidgetToLayout(m_ActivateButton);
    connect(m_ActivateButton, &QPushButton::clicked, this, &TTaskWindowGlobalHomeScreenMenu::OnActivateButtonClicked);

    m_DeleteButton = MenuButton(GetContentWidget());
    m_DeleteButton->SetText(TaskWindowGlobalHomeScreenMenuTranslate("Delete"), QStringLiteral("Delete"), true, QString(), false);
    m_DeleteButton->SetToolTip(TaskWindowGlobalHomeScreenMenuTranslate("Delete Global Home Screen", "ToolTip"));
    AddWidgetToLayout(m_DeleteButton);
    connect(m_DeleteButton, &QPushButton::clicked, this, &TTaskWindowGlobalHomeScreenMenu::OnDeleteButtonClicked);

    SetButtonVisibility(GetCancelButton(), true);
    SetButtonVisibility(GetOkButton(), false);
}

void TTaskWindowGlobalHomeScreenMenu::showEvent(QShowEvent *event)
{
    TTaskWindow::showEvent(event);
    ResizeToScrollArea(false);
    AdjustWindowPosition();
    raise();
}

void TTaskWindowGlobalHomeScreenMenu::SetScreen(int index, int state)
{
    m_ScreenIndex = index;
    m_State = state;
}

void TTaskWindowGlobalHomeScreenMenu::ShowAt(QString title, int x, int y, bool show)
{
    ShowWindow(show);
    ResizeToScrollArea(false);
    SetClampedPosition(x, y);
    AdjustWindowPosition();
    SetTitle(title);
    RefreshActivateButton();
    raise();
}

void TTaskWindowGlobalHomeScreenMenu::SetClampedPosition(int x, int y)
{
    const QWidget *parent = parentWidget();
    if (parent) {
        x = qMax(0, qMin(x, parent->width() - width()));
        y = qMax(0, qMin(y, parent->height() - height()));
    }
    SetPreferredWindowPosition(QPoint(x, y));
}

void TTaskWindowGlobalHomeScreenMenu::RefreshActivateButton()
{
    if (!m_ActivateButton)
        return;
    const QString &text = m_State == 1 ? ActiveText() : InactiveText();
    m_ActivateButton->setChecked(m_State != 0);
    m_ActivateButton->SetText(text, text, true, QString(), false);
    m_ActivateButton->show();
}

void TTaskWindowGlobalHomeScreenMenu::OnActivateButtonClicked()
{
    emit ActivateButtonClicked(m_ScreenIndex);
}

void TTaskWindowGlobalHomeScreenMenu::OnDeleteButtonClicked()
{
    emit DeleteButtonClicked(m_ScreenIndex);
}

void TTaskWindowGlobalHomeScreenMenu::GlobalHomeScreenToggled(int buttonIndex, int state)
{
    if (buttonIndex != m_ScreenIndex)
        return;
    m_State = state;
    RefreshActivateButton();
}
