#ifndef TRATECONTROLCHANNELINFO_H
#define TRATECONTROLCHANNELINFO_H

#include <QMetaType>
#include <QString>
#include <QVector>

// One rate channel as the task controller reports it.
struct TRateControlChannelInfo
{
    QString name;
    // The NAME of the channel's ECU, 16 hexadecimal digits.
    QString ecuName;
    int rateUnitSelector = 0;
    int boom = 0;
};

Q_DECLARE_METATYPE(TRateControlChannelInfo)
Q_DECLARE_METATYPE(QVector<TRateControlChannelInfo>)

#endif
