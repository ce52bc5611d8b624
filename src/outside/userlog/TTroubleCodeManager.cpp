#include "TTroubleCodeManager.h"

#include <QMutexLocker>

#include <algorithm>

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
    bool wasActive = false;
    {
        QMutexLocker lock(&m_Mutex);
        SRegisteredTroubleCode &code = m_Codes[{component, number}];
        wasActive = code.active;
        code = SRegisteredTroubleCode{component, number, severity, kind, description, option, descriptionType, false};
    }
    if (wasActive)
        EmitActiveTroubleCodes();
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
    bool changed = false;
    {
        QMutexLocker lock(&m_Mutex);
        const auto code = m_Codes.find({component, number});
        if (code != m_Codes.end()) {
            changed = code->second.active != active;
            code->second.active = active;
            const TComponentCodePair pair {int(component), number};
            m_Recent.removeAll(pair);
            if (changed && !active)
                m_Recent.prepend(pair);
        }
    }
    // Announced outside the lock: a receiver may ask the manager again.
    if (changed)
        EmitActiveTroubleCodes();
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

TTroubleCodeManager::TTroubleCodeManager()
{
    qRegisterMetaType<TComponentCodePair>("TComponentCodePair");
    qRegisterMetaType<QVector<TComponentCodePair>>("QVector<TComponentCodePair>");
}

QVector<TComponentCodePair> TTroubleCodeManager::GetActiveTroubleCodes() const
{
    QMutexLocker lock(&m_Mutex);
    QVector<TComponentCodePair> active;
    for (const auto &entry : m_Codes) {
        if (entry.second.active)
            active.append({entry.first.first, entry.first.second});
    }
    return active;
}

void TTroubleCodeManager::EmitActiveTroubleCodes()
{
    emit activeTroubleCodes(GetActiveTroubleCodes());
}

QVector<TComponentCodePair> TTroubleCodeManager::GetRecentTroubleCodes() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Recent;
}

void TTroubleCodeManager::RequestTroubleCodeUpdate()
{
    emit activeTroubleCodes(GetActiveTroubleCodes());
    emit inactiveTroubleCodes(GetRecentTroubleCodes());
}

void TTroubleCodeManager::ResetOccurrenceCounters(int component)
{
    {
        QMutexLocker lock(&m_Mutex);
        m_Recent.erase(std::remove_if(m_Recent.begin(), m_Recent.end(),
                                      [component](const TComponentCodePair &pair) {
                                          return component == 6 || pair.component == component;
                                      }),
                       m_Recent.end());
    }
    RequestTroubleCodeUpdate();
}

QString TTroubleCodeManager::GetTroubleCodeText(int component, int code) const
{
    return GetTroubleCode(EDiagnosticComponent(component), code).description;
}

int TTroubleCodeManager::GetTroubleCodeSeverity(int component, int code) const
{
    const SRegisteredTroubleCode registered = GetTroubleCode(EDiagnosticComponent(component), code);
    return registered.number == 0 ? 0 : int(registered.severity);
}

int TTroubleCodeManager::GetTroubleCodeClass(int component, int code) const
{
    return GetTroubleCode(EDiagnosticComponent(component), code).option;
}
