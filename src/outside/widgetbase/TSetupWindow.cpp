/*
 * Keeps a row of square buttons along the page's bottom edge: indexed ones from the left, OK and
 * Cancel from the right. Indexed buttons live in a map and are made once per index, while OK and
 * Cancel are made on first request. One placement routine works out all positions afresh from the
 * page's current size, so it runs after each change of size or of the indexed buttons.
 */
#include "TSetupWindow.h"

#include "TPushButton.h"
#include "WindowControlButtons.h"

TSetupWindow::TSetupWindow(QWidget *parent)
    : TWindow(parent)
{
}

void TSetupWindow::SetFrameSize(int width, int height)
{
    setFixedSize(width, height);
    // Qt holds back the resize event of a hidden widget until it is shown, so the buttons are
    // placed here directly.
    PlaceControlButtons();
}

TPushButton *TSetupWindow::AddControlButton(int index, const QString &iconName, const QString &toolTip)
{
    TPushButton *button = m_ControlButtons.value(index, nullptr);
    // An existing button is reused, so pointers and connections held by callers stay valid.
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

TPushButton *TSetupWindow::GetOkButton()
{
    if (!m_OkButton)
        m_OkButton = MakeFrameButton(tr("OK"));
    return m_OkButton;
}

TPushButton *TSetupWindow::GetCancelButton()
{
    if (!m_CancelButton)
        m_CancelButton = MakeFrameButton(tr("Cancel"));
    return m_CancelButton;
}

TPushButton *TSetupWindow::MakeFrameButton(const QString &text)
{
    auto *button = new TPushButton(this, -1, text);
    button->resize(ControlButtonSize, ControlButtonSize);
    button->hide();
    PlaceControlButtons();
    return button;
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
    // The map runs in ascending index order and gaps take no room: indexes 2 and 5 fill the first
    // two places.
    for (TPushButton *button : qAsConst(m_ControlButtons)) {
        button->move(x, height() - ControlButtonSize - ControlButtonGap);
        button->raise();
        x += ControlButtonSize + ControlButtonGap;
    }
    // OK and Cancel from the right end, Cancel outermost.
    int right = width() - ControlButtonGap;
    // Cancel comes first and so takes the outermost place; a button that was made but is hidden
    // still keeps its place.
    for (TPushButton *button : {m_CancelButton, m_OkButton}) {
        if (!button)
            continue;
        right -= ControlButtonSize;
        button->move(right, height() - ControlButtonSize - ControlButtonGap);
        button->raise();
        right -= ControlButtonGap;
    }
}
