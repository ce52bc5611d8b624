/*
 * Holds the one world model and the flag that asks a per-point data load to stop.
 */
#include "TWorldModel.h"

#include <QWriteLocker>

TWorldModel WorldModel;

std::atomic<bool> TWorldModel::m_PPDLoadCancelled {false};

bool TWorldModel::IsPPDLoadCancelled()
{
    // Reading and clearing in one atomic step keeps two callers from taking the same request.
    return m_PPDLoadCancelled.exchange(false);
}

void TWorldModel::ResetPPDLoad()
{
    QWriteLocker locker(&m_Lock);
    m_PPDLoadCancelled = false;
}
