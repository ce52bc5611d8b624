#ifndef TSATELLITES_H
#define TSATELLITES_H

#include "TPopupWindow.h"
#include "TSatelliteInfoWidget.h"

class QVBoxLayout;

// The pop-up "Satellites": the satellites in view, refreshed every 200 ms. The tick
// button asks the receiver to stop its satellite sentences and closes the pop-up.
class TSatellites : public TPopupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 59;

    explicit TSatellites(QWidget *parent);

    void Setup() override;
    TSatelliteInfoWidget *GetSatelliteInfo() { return &m_SatelliteInfo; }

public slots:
    virtual void Done();

private:
    QVBoxLayout *m_Layout;
    TSatelliteInfoWidget m_SatelliteInfo;
};

#endif
