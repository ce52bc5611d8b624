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

void TTroubleCodeManager::RegisterTroubleCode(EDiagnosticComponent component, int number, EDTCSeverity severity,
                                              const QString &kind, const QString &description, int option,
                                              int descriptionType)
{
    QMutexLocker lock(&m_Mutex);
    m_Codes[{component, number}] =
        SRegisteredTroubleCode{component, number, severity, kind, description, option, descriptionType, false};
}

bool TTroubleCodeManager::IsTroubleCodeActive(EDiagnosticComponent component, int number) const
{
    return GetTroubleCode(component, number).active;
}

int TTroubleCodeManager::GetDescriptionType(EDiagnosticComponent component, int number) const
{
    return GetTroubleCode(component, number).descriptionType;
}

void TTroubleCodeManager::SetDescription(EDiagnosticComponent component, int number, const QString &description)
{
    QMutexLocker lock(&m_Mutex);
    const auto code = m_Codes.find({component, number});
    if (code != m_Codes.end())
        code->second.description = description;
}

void TTroubleCodeManager::ActivateTroubleCode(EDiagnosticComponent component, int number)
{
    SetActive(component, number, true);
}

void TTroubleCodeManager::DeactivateTroubleCode(EDiagnosticComponent component, int number)
{
    SetActive(component, number, false);
}

SRegisteredTroubleCode TTroubleCodeManager::GetTroubleCode(EDiagnosticComponent component, int number) const
{
    QMutexLocker lock(&m_Mutex);
    const auto code = m_Codes.find({component, number});
    return code != m_Codes.end() ? code->second : SRegisteredTroubleCode();
}

void TTroubleCodeManager::SetActive(EDiagnosticComponent component, int number, bool active)
{
    QMutexLocker lock(&m_Mutex);
    const auto code = m_Codes.find({component, number});
    if (code != m_Codes.end())
        code->second.active = active;
}

void TTroubleCodeManager::RaiseUndefinedTroubleCode(EDiagnosticComponent component, int number, EDTCSeverity severity,
                                                    const QString &kind, const QString &description, int option,
                                                    int descriptionType)
{
    RegisterTroubleCode(component, number, severity, kind, description, option, descriptionType);
    ActivateTroubleCode(component, number);
}

void TTroubleCodeManager::BeginTroubleCodeChanges()
{
    QMutexLocker lock(&m_Mutex);
    ++m_OpenChangeBatches;
}

// A closing bracket without an opening one is ignored.
void TTroubleCodeManager::EndTroubleCodeChanges()
{
    QMutexLocker lock(&m_Mutex);
    if (m_OpenChangeBatches == 0)
        return;
    if (--m_OpenChangeBatches == 0)
        ++m_CompletedChangeBatches;
}

int TTroubleCodeManager::GetCompletedChangeBatches() const
{
    QMutexLocker lock(&m_Mutex);
    return m_CompletedChangeBatches;
}
