#ifndef TECU_H
#define TECU_H

#include <QSharedPointer>
#include <QString>
#include <QtGlobal>

// The model classes of the seeder-family ECUs; the value also indexes the feature
// manager's per-class detection counters.
using _tagECU_CLASS = int;

// One ECU found on the implement bus, as the ECU wizards receive it.
class TECU
{
public:
    TECU() = default;
    virtual ~TECU() = default;

    virtual quint64 GetISOName() { return m_isoName; }
    virtual QString GetName() { return m_name; }
    virtual QString GetDetail() { return m_detail; }
    virtual _tagECU_CLASS GetECUClass() { return m_ecuClass; }
    virtual QString GetECUClassString() { return GetECUClassString(GetECUClass()); }
    virtual void SetISOName(quint64 isoName) { m_isoName = isoName; }
    virtual void SetName(const QString &name) { m_name = name; }
    virtual void SetDetail(const QString &detail) { m_detail = detail; }
    virtual void SetECUClass(_tagECU_CLASS ecuClass) { m_ecuClass = ecuClass; }

    // The text of a class; a class outside the known ones reads as the empty text.
    static QString GetECUClassString(_tagECU_CLASS ecuClass);

private:
    quint64 m_isoName = 0;
    QString m_name = QStringLiteral("ECU");
    QString m_detail = QStringLiteral("N/A");
    _tagECU_CLASS m_ecuClass = 0;
};

// Shared by the detection and every wizard that keeps it; the last handle deletes it.
// Not a queued meta type: the detection signal reaches the wizards directly.
using TECUPtr = QSharedPointer<TECU>;

#endif
