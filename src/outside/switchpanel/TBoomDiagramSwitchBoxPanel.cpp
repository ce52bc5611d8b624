/*
 * Keeps the panel's boom number; a changed number is stored, announced and repainted, while a
 * repeated one does nothing.
 */
#include "TBoomDiagramSwitchBoxPanel.h"

TBoomDiagramSwitchBoxPanel::TBoomDiagramSwitchBoxPanel(QWidget *parent, TFeatureManager *features)
    : TPanelWindow(parent)
    , m_Features(features)
{
}

void TBoomDiagramSwitchBoxPanel::SetBoomNumber(int boom)
{
    if (boom == m_Boom)
        return;
    m_Boom = boom;
    emit BoomNumberChanged(boom);
    update();
}
