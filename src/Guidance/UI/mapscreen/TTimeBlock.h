#ifndef TTIMEBLOCK_H
#define TTIMEBLOCK_H

#include "TDashboardBlock.h"

#include <QDate>
#include <QPixmap>
#include <QTime>

// The dashboard block of the console's time and date: in a single section an analogue
// clock, otherwise the time and the date as text in the console's formats.
class TTimeBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    TTimeBlock();

    void refreshData() override;
    void drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index) override;

    // "HH:mm" with the 24-hour setting, else "hh:mm ap".
    virtual QString GetTimeText(const QTime &time);
    // The day of the month and the month's abbreviation: "7 Mar".
    virtual QString GetDateText(const QDate &date);

    // The needles' angles in degrees for the time last shown.
    static double MinuteAngle(float minute) { return minute * 6.0; }
    static double HourAngle(float hour, float minute) { return hour * 30.0 + minute * 0.5; }
    // The needles a clock icon of that height is drawn with: 2 full size, 1 the small
    // ones, 0 none.
    static int NeedleSize(int height);

public slots:
    void OnChangedBlockInfo();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_clockFace;
    QPixmap m_hourNeedle;
    QPixmap m_minuteNeedle;
    QPixmap m_clockIcon;
    QPixmap m_smallHourNeedle;
    QPixmap m_smallMinuteNeedle;
    QPixmap m_dateIcon;
    float m_hour = 0;
    float m_minute = 0;
};

#endif
