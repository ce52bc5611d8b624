#ifndef TTROUBLECODEMANAGER_H
#define TTROUBLECODEMANAGER_H

#include "DiagnosticCodeTypes.h"

#include <QMutex>
#include <QString>
#include <QVector>

#include <map>
#include <utility>

// One trouble code as it was reported.
struct STroubleCodeReport
{
    int code = 0;
    int category = 0;
    QString type;
    QString text;
};

// One registered trouble code, known by its component and number.
struct SRegisteredTroubleCode
{
    EDiagnosticComponent component {};
    int number = 0;
    EDTCSeverity severity {};
    QString kind;
    QString description;
    int option = 0;
    int descriptionType = 0;
    bool active = false;
};

// Collects the trouble codes that parts of the console report, and keeps the codes
// that are registered with it together with whether each is active. Any thread may
// call it.
class TTroubleCodeManager
{
public:
    TTroubleCodeManager() = default;
    TTroubleCodeManager(const TTroubleCodeManager &) = delete;
    TTroubleCodeManager &operator=(const TTroubleCodeManager &) = delete;

    void ReportTroubleCode(int code, int category, const QString &type, const QString &text);

    // Every report so far, oldest first.
    QVector<STroubleCodeReport> GetReports() const;

    // Registering a code again replaces what was registered and leaves it inactive.
    void RegisterTroubleCode(EDiagnosticComponent component, int number, EDTCSeverity severity, const QString &kind,
                             const QString &description, int option, int descriptionType);

    // The operations below act on registered codes; an unknown code is inactive, has
    // description type 0 and ignores the changes.
    bool IsTroubleCodeActive(EDiagnosticComponent component, int number) const;
    int GetDescriptionType(EDiagnosticComponent component, int number) const;
    void SetDescription(EDiagnosticComponent component, int number, const QString &description);
    void ActivateTroubleCode(EDiagnosticComponent component, int number);
    void DeactivateTroubleCode(EDiagnosticComponent component, int number);

    // The registered code, or a default record with number 0 when it is unknown.
    SRegisteredTroubleCode GetTroubleCode(EDiagnosticComponent component, int number) const;

    // A code reported without a definition: it is defined as given and active at once.
    void RaiseUndefinedTroubleCode(EDiagnosticComponent component, int number, EDTCSeverity severity,
                                   const QString &kind, const QString &description, int option, int descriptionType);
    // Around a batch of changes; a batch counts as done when its outermost bracket closes.
    void BeginTroubleCodeChanges();
    void EndTroubleCodeChanges();
    int GetCompletedChangeBatches() const;

private:
    using TCodeKey = std::pair<int, int>;

    void SetActive(EDiagnosticComponent component, int number, bool active);

    mutable QMutex m_Mutex;
    QVector<STroubleCodeReport> m_Reports;
    std::map<TCodeKey, SRegisteredTroubleCode> m_Codes;
    int m_OpenChangeBatches = 0;
    int m_CompletedChangeBatches = 0;
};

// Created at start-up; null before that, and reports are then dropped by the callers.
extern TTroubleCodeManager *TroubleCodeManager;

#endif
