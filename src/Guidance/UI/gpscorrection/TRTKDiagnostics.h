#ifndef TRTKDIAGNOSTICS_H
#define TRTKDIAGNOSTICS_H

#include "TPopupWindow.h"

// The correction diagnostics pop-up: the RTK and radio, L-band, SBAS or cellular modem
// page, chosen by the name of the correction source it is prepared for.
class TRTKDiagnostics : public TPopupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 60;

    explicit TRTKDiagnostics(QWidget *parent);

    // Prepares the pop-up for that source name, compared without regard to case; the
    // caller shows it afterwards.
    void ShowDiagnostics(const QString &sourceName);
    QString GetSourceName() const { return m_SourceName; }

private:
    QString m_SourceName;
};

#endif
