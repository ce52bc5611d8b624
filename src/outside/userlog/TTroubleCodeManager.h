#ifndef TTROUBLECODEMANAGER_H
#define TTROUBLECODEMANAGER_H

#include "DiagnosticCodeTypes.h"

#include <QMetaType>
#include <QMutex>
#include <QObject>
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

// A trouble code by its component (2 is the steering controller) and its number.
struct TComponentCodePair
{
    int component = 0;
    int code = 0;

    bool operator==(const TComponentCodePair &other) const
    {
        return component == other.component && code == other.code;
    }
};
Q_DECLARE_METATYPE(TComponentCodePair)

// Collects the trouble codes that parts of the console report, and keeps the codes
// that are registered with it together with whether each is active. Any thread may
// call it; the list of active codes is announced whenever it changes.
class TTroubleCodeManager : public QObject
{
    Q_OBJECT

public:
    TTroubleCodeManager();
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

    // The active registered codes, ordered by component and number.
    QVector<TComponentCodePair> GetActiveTroubleCodes() const;
    // Announces the active codes as they are now.
    void EmitActiveTroubleCodes();
    // The codes that were active and are no longer, most recently resolved first; a code
    // that becomes active again leaves the list.
    QVector<TComponentCodePair> GetRecentTroubleCodes() const;
    // Announces both lists as they are now.
    void RequestTroubleCodeUpdate();
    // Forgets the recent codes of the component (6: of every component) and announces the
    // lists again.
    void ResetOccurrenceCounters(int component);
    // The registered code's description and severity (0 failure, 1 caution, 2
    // information); empty and 0 for an unknown code.
    QString GetTroubleCodeText(int component, int code) const;
    int GetTroubleCodeSeverity(int component, int code) const;
    // The class the code was registered with (its option: 1 for the steering
    // controller's alarms); 0 for an unknown code.
    int GetTroubleCodeClass(int component, int code) const;

signals:
    void activeTroubleCodes(QVector<TComponentCodePair> codes);
    void inactiveTroubleCodes(QVector<TComponentCodePair> codes);

private:
    using TCodeKey = std::pair<int, int>;

    void SetActive(EDiagnosticComponent component, int number, bool active);

    mutable QMutex m_Mutex;
    QVector<STroubleCodeReport> m_Reports;
    std::map<TCodeKey, SRegisteredTroubleCode> m_Codes;
    QVector<TComponentCodePair> m_Recent;
    int m_OpenChangeBatches = 0;
    int m_CompletedChangeBatches = 0;
};

// Created at start-up; null before that, and reports are then dropped by the callers.
extern TTroubleCodeManager *TroubleCodeManager;

#endif
