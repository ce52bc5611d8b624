#ifndef TSTEVRASTEERINGCONTROLLERSETUP_H
#define TSTEVRASTEERINGCONTROLLERSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QString>
#include <QVector>

class TAppUserLevels;
class TMessageDialog;

// The set-up page "Steering Controller Setup": which steering controller the console
// drives, on which CAN bus, and the controller's wiring options. Every row is one
// parameter of the active vehicle profile. A change of controller or bus needs the
// receiver to restart, which the page asks for before it lets the operator leave.
class TStevraSteeringControllerSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 80;
    enum ERow
    {
        ControllerRow,
        CanBusRow,
        WheelAngleSensorRow,
        PwmFrequencyRow,
        SteeringEngageRow,
        DirectSpoolRow,
        DisengageSensorRow,
        RowCount
    };

    TStevraSteeringControllerSetup(QWidget *parent, TAppUserLevels *levels);
    ~TStevraSteeringControllerSetup() override;

    void Setup() override;
    void setProperties(TEditProperty *rows = nullptr, int count = 0) override;
    bool SafeToCloseWindow() override;
    void SaveControllerSettings();
    bool IsPwmFrequencyRowVisible() const;
    bool IsDisengageSensorRowVisible() const;
    bool IsChanged() const { return m_Changed; }
    QString GetTitle() const { return m_Title; }
    TMessageDialog *GetResetDialog() const { return m_ResetDialog; }
    TMessageDialog *GetTuningDialog() const { return m_TuningDialog; }

public slots:
    double OnFinishedEditing() override;
    double OnCancelEditing() override;
    void OnTimerRefresh();
    void OnRestartConfirmed();
    // The option editor opens: the rows hold still until it closes.
    void OnEditOption(int id) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct SController
    {
        int model;
        QString name;
    };

    void BuildControllerList();
    void LoadValues();
    // The model of the entry row 0 selects; fallback when it selects none.
    int SelectedModel(int fallback) const;
    int FirstIndexOfModel(int model) const;
    void UpdateModelRows(int model);
    void RestartTimer();

    TMessageDialog *m_ResetDialog;
    TMessageDialog *m_TuningDialog;
    QVector<SController> m_Controllers;
    bool m_Changed = false;
    TAppUserLevels *m_Levels;
    TEditProperty m_Rows[RowCount];
    QString m_Title;
};

#endif
