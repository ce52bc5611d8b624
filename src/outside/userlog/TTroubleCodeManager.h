#ifndef TTROUBLECODEMANAGER_H
#define TTROUBLECODEMANAGER_H

#include <QMutex>
#include <QString>
#include <QVector>

// One trouble code as it was reported.
struct STroubleCodeReport
{
    int code = 0;
    int category = 0;
    QString type;
    QString text;
};

// Collects the trouble codes that parts of the console report, from any thread.
class TTroubleCodeManager
{
public:
    TTroubleCodeManager() = default;
    TTroubleCodeManager(const TTroubleCodeManager &) = delete;
    TTroubleCodeManager &operator=(const TTroubleCodeManager &) = delete;

    void ReportTroubleCode(int code, int category, const QString &type, const QString &text);

    // Every report so far, oldest first.
    QVector<STroubleCodeReport> GetReports() const;

private:
    mutable QMutex m_Mutex;
    QVector<STroubleCodeReport> m_Reports;
};

// Created at start-up; null before that, and reports are then dropped by the callers.
extern TTroubleCodeManager *TroubleCodeManager;

#endif
