#include "TCanvas.h"

#include "TMenuManager.h"
#include "TScreen.h"

#include <QPainter>

TCanvas::TCanvas(QWidget *parent)
    : QWidget(parent)
{
    // A canvas is a full-screen page: it starts as large as the screen it lies on.
    if (parent)
        setGeometry(parent->rect());
}

void TCanvas::SetBackground(int picture, int x, int y)
{
    m_BackgroundPicture = picture;
    m_BackgroundOffset = x;
    move(x, y);
    update();
}

void TCanvas::SetBackgroundColor(const QColor &color)
{
    m_BackgroundColor = color;
    m_ColorSet = true;
    update();
}

void TCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background pictures are not among the console's resources: a canvas that asks
    // for one shows the windows' own colour around them rather than black.
    painter.fillRect(rect(), m_BackgroundPicture > 0 && !m_ColorSet ? palette().color(QPalette::Window)
                                                                     : m_BackgroundColor);
}

int TCanvas::AddMenu(TMenuState *menu)
{
    if (!m_MenuManager || !menu)
        return -1;
    m_Menus.append(menu);
    return m_MenuManager->AddMenu(menu);
}

TObstructionManager *TCanvas::GetObstructionManager() const
{
    return MainScreen ? MainScreen->GetObstructionManager() : nullptr;
}

void TCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit OnShow();
}

void TCanvas::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit OnHide();
}
