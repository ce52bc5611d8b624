#include "TSetupWindow.h"

#include "TPushButton.h"

namespace {

constexpr int ControlButtonSize = 56;
constexpr int ControlButtonGap = 6;

} // namespace

TSetupWindow::TSetupWindow(QWidget *parent)
    : TWindow(parent)
{
}

void TSetupWindow::SetFrameSize(int width, int height)
{
    setFixedSize(width, height);
    PlaceControlButtons();
}

TPushButton *TSetupWindow::AddControlButton(int index, const QString &iconName, const QString &toolTip)
{
    TPushButton *button = m_ControlButtons.value(index, nullptr);
    if (!button) {
        button = new TPushButton(this, index, QString());
        button->setObjectName(iconName);
        button->resize(ControlButtonSize, ControlButtonSize);
        m_ControlButtons.insert(index, button);
    }
    button->SetIcon(iconName, QSize(-1, -1), true);
    button->SetToolTip(toolTip);
    PlaceControlButtons();
    return button;
}

TPushButton *TSetupWindow::GetControlButton(int index) const
{
    return m_ControlButtons.value(index, nullptr);
}

void TSetupWindow::resizeEvent(QResizeEvent *event)
{
    TWindow::resizeEvent(event);
    PlaceControlButtons();
}

// Index 0 sits at the left end of the bottom edge, the others follow in index order.
void TSetupWindow::PlaceControlButtons()
{
    int x = ControlButtonGap;
    for (TPushButton *button : qAsConst(m_ControlButtons)) {
        button->move(x, height() - ControlButtonSize - ControlButtonGap);
        button->raise();
        x += ControlButtonSize + ControlButtonGap;
    }
}
