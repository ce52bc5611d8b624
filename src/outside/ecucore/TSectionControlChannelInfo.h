#ifndef TSECTIONCONTROLCHANNELINFO_H
#define TSECTIONCONTROLCHANNELINFO_H

#include <QMetaType>
#include <QString>
#include <QVector>

#include <array>

// One boom as the task controller describes it, in boom order.
struct TSectionControlChannelInfo
{
    QString name;
    double valueA = 0.0;
    double valueB = 0.0;
    double valueC = 0.0;
    double valueD = 0.0;
    // The second says that per-section values are present, the third is a yes/no value.
    std::array<quint8, 3> flags {};
    double valueE = 0.0;
    double valueF = 0.0;
    // The product channels that belong to the boom.
    QVector<int> channels;
};

Q_DECLARE_METATYPE(TSectionControlChannelInfo)
Q_DECLARE_METATYPE(QVector<TSectionControlChannelInfo>)

#endif
