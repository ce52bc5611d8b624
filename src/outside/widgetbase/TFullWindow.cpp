#include "TFullWindow.h"

#include "ScreenGlobals.h"
#include "TPushButton.h"
#include "WindowControlButtons.h"

#include <QResizeEvent>

#include <QWidget>

TFullWindow::TFullWindow(QWidget *parent)
    : TWindow(parent)
{
    setGeometry(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void TFullWindow::SetTitle(const QString &title, int)
{
    // The main screen puts the window's title in the row above it.
    m_Title = title;
    setWindowTitle(title);
}

QWidget *TFullWindow::GetTitleBarWidget() const
{
    // The row itself belongs to the main screen; this strip only holds the width that
    // the window asks of it.
    if (!m_TitleBar) {
        auto *self = const_cast<TFullWindow *>(this);
        self->m_TitleBar = new QWidget(self);
        self->m_TitleBar->setObjectName(QStringLiteral("TitleBar"));
        self->m_TitleBar->setAttribute(Qt::WA_TransparentForMouseEvents);
        self->m_TitleBar->hide();
    }
    return m_TitleBar;
}

TPushButton *TFullWindow::AddControlButton(int index, const QString &iconName, const QString &toolTip)
{
    TPushButton *button = m_ControlButtons.value(index, nullptr);
    if (!button) {
        button = new TPushButton(this, index, QString());
        button->resize(ControlButtonSize, ControlButtonSize);
        m_ControlButtons.insert(index, button);
    }
    button->setObjectName(iconName);
    // Shown by its name while its picture is missing, as a task window's are.
    button->SetControlIcon(iconName, toolTip);
    button->SetToolTip(toolTip);
    PositionControlButtons();
    return button;
}

TPushButton *TFullWindow::GetControlButton(int index) const
{
    return m_ControlButtons.value(index, nullptr);
}

void TFullWindow::SetButtonVisibility(int index, bool visible)
{
    if (TPushButton *button = m_ControlButtons.value(index, nullptr)) {
        button->setVisible(visible);
        PositionControlButtons();
    }
}

void TFullWindow::PositionControlButtons()
{
    int x = ControlButtonGap;
    for (TPushButton *button : qAsConst(m_ControlButtons)) {
        // A button the window has taken over for a place of its own keeps it.
        if (button->parentWidget() != this || button->isHidden())
            continue;
        // On the window's bottom edge, below what the window lays out over the rest.
        button->move(x, height() - ControlButtonSize);
        button->raise();
        x += ControlButtonSize + ControlButtonGap;
    }
}

void TFullWindow::resizeEvent(QResizeEvent *event)
{
    TWindow::resizeEvent(event);
    PositionControlButtons();
}

bool TFullWindow::SaveStateSnapshot(TSerializer &)
{
    return true;
}

bool TFullWindow::RestoreStateSnapshot(TSerializer &)
{
    return true;
}
