#include "TOffScreenButtons.h"

#include "TPushButton.h"

TOffScreenButtons::TOffScreenButtons(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

void TOffScreenButtons::AddOffScreenButton(TPushButton *button, QObject *receiver, const char *slot, bool flag1,
                                           bool flag2, bool flag3)
{
    connect(button, SIGNAL(clicked()), receiver, slot);
    m_Buttons.append({button, {flag1, flag2, flag3}});
}

QList<TPushButton *> TOffScreenButtons::GetButtons() const
{
    QList<TPushButton *> buttons;
    for (const SEntry &entry : m_Buttons)
        buttons.append(entry.button);
    return buttons;
}

void TOffScreenButtons::MousePress(QMouseEvent *)
{
    if (isVisible())
        return;
    emit ShowButtons();
    show();
    raise();
}

void TOffScreenButtons::MouseRelease()
{
}
