#include "TTroubleCodeManager.h"

#include <QMutexLocker>

TTroubleCodeManager *TroubleCodeManager = nullptr;

void TTroubleCodeManager::ReportTroubleCode(int code, int category, const QString &type, const QString &text)
{
    QMutexLocker lock(&m_Mutex);
    m_Reports.append(STroubleCodeReport{code, category, type, text});
}

QVector<STroubleCodeReport> TTroubleCodeManager::GetReports() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Reports;
}
