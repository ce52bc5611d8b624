#ifndef TVEHICLESPEEDOUTPUTSETUP_H
#define TVEHICLESPEEDOUTPUTSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <array>

// "GPS Speed Emulation Setup": whether the console sends the GPS ground speed to the
// other bus nodes as the ISO ground-based speed and as the NMEA 2000 COG/SOG message. A
// choice is stored the moment its editing ends; the ISOBUS manager follows the change.
class TVehicleSpeedOutputSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 149;

    enum ERow
    {
        // Kept switched off: the two speed messages have the rows after it.
        UnusedRow,
        ISOGroundSpeedRow,
        NMEASpeedRow,
        RowCount,
    };

    explicit TVehicleSpeedOutputSetup(QWidget *parent);

    void Setup() override;
    using TInlineEdit::setProperties;
    void setProperties();

public slots:
    double OnFinishedEditing() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::array<TEditProperty, RowCount> m_rows;
};

#endif
