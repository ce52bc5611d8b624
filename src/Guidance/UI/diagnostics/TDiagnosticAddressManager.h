#ifndef TDIAGNOSTICADDRESSMANAGER_H
#define TDIAGNOSTICADDRESSMANAGER_H

#include "DiagnosticCodeTypes.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QWidget;
class TDiagnosticConfigureSectionDialog;

// How good a diagnostic value is.
enum EDiagnosticStatus : int
{
    DiagnosticStatusGood = 0,
    DiagnosticStatusDegraded = 1,
    DiagnosticStatusCaution = 2,
    DiagnosticStatusBad = 3,
    DiagnosticStatusUnknown = 4,
};

// The registry of the console's diagnostic values, addressed by component and code:
// their names, their current values (a number, a value text, a unit text and a
// status), the colour of a status, whether an address is offered on this console, the
// channels a per-channel address is read for, and the section dialogs of the two
// per-section values. Used on the GUI thread only.
class TDiagnosticAddressManager : public QObject
{
    Q_OBJECT

public:
    // The result of a value that cannot be read.
    static constexpr double NotAvailable = -1000000.0;
    static constexpr int BlockageGroupCount = 12;

    // The section dialogs are made hidden, with the parent given.
    explicit TDiagnosticAddressManager(QWidget *dialogParent);
    ~TDiagnosticAddressManager() override;

    static QString GetName(EDiagnosticComponent component, int code);
    // The value of the address. A null out-pointer is neither computed nor written.
    // A code without a value in a known component answers 0 and writes nothing.
    static double GetValue(EDiagnosticComponent component, int code, QString *valueText, QString *unitText,
                           int *status);
    // An invalid colour for a number that is no status.
    static QColor GetStatusColor(int status);
    static bool IsAvailable(EDiagnosticComponent component, int code);
    static QList<int> GetChannels(EDiagnosticComponent component, int code);
    // The channel, from 0, that per-channel addresses are named and read for; it stays
    // until a caller sets another.
    static void SetChannel(int channel);
    static int GetChannel();
    // The sensor ranges (first, end) of the twelve blockage groups.
    static QPair<int, int> GetBlockageGroup(int group);
    // 'g' good, 'd' degraded, 'c' caution, 'b' bad; any other letter unknown.
    static int StatusFromLetter(char letter);

    // The dialog that chooses the section of the address; null for an address without one.
    TDiagnosticConfigureSectionDialog *GetConfigureDialog(EDiagnosticComponent component, int code);

private:
    static double GetConsoleValue(int code, QString *valueText, QString *unitText, int *status, bool metric);
    static double GetGPSValue(int code, QString *valueText, QString *unitText, int *status, bool metric);
    static double GetSteeringValue(int code, QString *valueText, QString *unitText, int *status, bool metric);
    static double GetImplementValue(int code, QString *valueText, QString *unitText, int *status, bool metric);
    static double GetCommsValue(int code, QString *valueText, QString *unitText, int *status);
    static double GetEnvironmentValue(int code, int *status);

    TDiagnosticConfigureSectionDialog *m_sectionDialog;
    TDiagnosticConfigureSectionDialog *m_cyclesDialog;

    static int ms_channel;
    static int ms_channelNumber;
    static QPair<int, int> ms_blockageGroups[BlockageGroupCount];
};

#endif
