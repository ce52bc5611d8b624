#ifndef TGPSADVOPTIONS_H
#define TGPSADVOPTIONS_H

#include "TEditProperty.h"
#include "TInlineEdit.h"
#include "TMessageDialog.h"

#include <QPointer>

#include <array>

class TAppUserLevels;

// The set-up page "GPS Advanced Configuration", for technicians: puts a Sable receiver
// into simulation at a chosen position and speed, switches the toolbar's simulator
// button, power-cycles the receiver, clears its NVRAM and sends it a typed command.
// The page never decides the simulation state itself: it follows what the receiver
// reports.
class TGPSAdvOptions : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 84;
    enum ERow
    {
        SimModeRow,
        SimButtonRow,
        SpeedRow,
        LatitudeRow,
        LongitudeRow,
        PowerCycleRow,
        NVRAMRow,
        CommandRow,
        RowCount,
    };

    TGPSAdvOptions(QWidget *parent, TAppUserLevels *userLevels);
    ~TGPSAdvOptions() override;

    void Setup() override;
    bool SafeToCloseWindow() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();

    const TEditProperty &Row(int row) const { return m_rows[std::size_t(row)]; }
    TEditProperty &Row(int row) { return m_rows[std::size_t(row)]; }
    bool IsSimModeActive() const { return m_simModeActive; }
    TMessageDialog *GetSimModeWarning() const { return m_simModeWarning; }
    TMessageDialog *GetNotRespondingMessage() const { return m_notRespondingMessage; }
    TMessageDialog *GetResetWarning() const { return m_resetWarning; }
    TMessageDialog *GetNVRAMWarning() const { return m_nvramWarning; }

public slots:
    void OnEditOption(int row) override;
    void OnEditOptionCustom(int row) override;
    double OnCancelEditing() override;
    double OnFinishedEditing() override;
    void OnGPSReceiverSimMode();
    void OnGPSReceiverReset();
    void OnGPSReceiverClearNVRAM();
    void OnGPSReceiverSimModeWarningMessageOK();
    void OnGPSReceiverSimModeWarningMessageCANCEL();
    void OnGPSReceiverPowerCycleWarningOK();
    void OnGPSReceiverPowerCycleWarningCANCEL();
    void OnGPSReceiverNVRAMRESSTWarningOK();
    void RefreshSableSimMode();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool IsReceiverReady() const;
    void SyncSimModeRow();
    // A receiver action; nothing without a receiver interface.
    void ControlReceiver(int action, double a, double b);
    void SendPendingPosition();
    static void SetEnglishKeyboard(bool english);

    bool m_simModeActive = false;
    bool m_simPositionChanged = false;
    double m_simLatitude = 0.0;
    double m_simLongitude = 0.0;
    TAppUserLevels *m_userLevels;
    // Children of the main screen, which may go first at shut-down.
    QPointer<TMessageDialog> m_simModeWarning;
    QPointer<TMessageDialog> m_notRespondingMessage;
    QPointer<TMessageDialog> m_resetWarning;
    QPointer<TMessageDialog> m_nvramWarning;
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
