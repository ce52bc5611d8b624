#include "TScreen.h"

#include "ScreenGlobals.h"
#include "TCanvas.h"
#include "TDashboard.h"

TScreen *MainScreen = nullptr;

TScreen::TScreen(QWidget *parent)
    : QWidget(parent)
{
}

void TScreen::Setup()
{
    resize(SCREEN_WIDTH, SCREEN_HEIGHT);
}

void TScreen::AddCanvas(TCanvas *canvas, int layer)
{
    canvas->setParent(this);
    canvas->setGeometry(rect());
    if (layer != 0)
        canvas->raise();
    m_Canvases.append(canvas);
}

void TScreen::SetDashboard(TDashboard *dashboard)
{
    m_Dashboard = dashboard;
    if (dashboard)
        dashboard->setParent(this);
}

void TScreen::HardKeyFunctionsRegistered()
{
    // The stand-in's screen shows no hard-key labels that would follow the functions.
}

void TScreen::DisplayStartupFullView()
{
    for (TCanvas *canvas : qAsConst(m_Canvases)) {
        canvas->setGeometry(rect());
        canvas->show();
    }
}

void TScreen::SetReservedBottomHeights(int menuColumn, int bottom)
{
    m_ReservedMenuColumnHeight = menuColumn;
    m_ReservedBottomHeight = bottom;
}

int TScreen::GetReservedBottomHeight(bool bottom) const
{
    return bottom ? m_ReservedBottomHeight : m_ReservedMenuColumnHeight;
}

void TScreen::PlaceAlarmWidget(QWidget *widget)
{
    if (!widget)
        return;
    const int width = qMax(0, this->width() - m_ReservedRightWidth);
    widget->setGeometry(0, 0, width, widget->sizeHint().height());
    widget->raise();
}

void TScreen::SetTaskSaving(bool saving)
{
    m_TaskSaving = saving;
    setEnabled(!saving);
}
