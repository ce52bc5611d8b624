#ifndef TSPREADERALARMSETUP_H
#define TSPREADERALARMSETUP_H

#include "TAlarmSetup.h"

// The "Spreader Alarm Setup" page: the spreader's alarms for the controller configured
// when the page is made, each switched on or off, with the thresholds of those that have
// one; a per-bin threshold is shown for the bin picked on the page.
class TSpreaderAlarmSetup : public TAlarmSetup
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 145;
    // Each per-bin threshold holds nine ids: a tenth bin would reach the next setting's.
    static constexpr int MaxBins = 9;

    explicit TSpreaderAlarmSetup(QWidget *parent);
    ~TSpreaderAlarmSetup() override;

public slots:
    double OnFinishedEditing() override;

protected:
    QString GetAlarmSetupTitle() override;
    void CreateAlarmList() override;
    void AddSpecificProperties(EParamID id) override;

private:
    void AddBinRow(int bin);
    void AddThresholdRow(int param, double minimum, double maximum, double step, int precision, int unitsType,
                         const QString &unitText);
    // Row 2 of the spinner speed difference for the threshold type; a percentage above
    // 100 is brought down and written back.
    void ShowSpinnerDifference(bool percentage);

    int m_conveyorSpeedBin = 0;
    int m_tankLowBin = 0;
};

#endif
