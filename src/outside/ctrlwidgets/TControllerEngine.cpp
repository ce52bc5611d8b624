/*
 * Runs UpdateData on a repeating timer between Initialise and Finalise; the unique connection
 * keeps a repeated Initialise from doubling the updates.
 */
#include "TControllerEngine.h"

TControllerEngine::TControllerEngine(QObject *parent)
    : QObject(parent)
{
}

void TControllerEngine::Initialise()
{
    connect(&m_UpdateTimer, &QTimer::timeout, this, &TControllerEngine::UpdateData, Qt::UniqueConnection);
    m_UpdateTimer.start(m_UpdateInterval);
}

void TControllerEngine::Finalise()
{
    m_UpdateTimer.stop();
}

void TControllerEngine::UpdateData()
{
}
