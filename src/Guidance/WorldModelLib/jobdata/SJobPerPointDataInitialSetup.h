#ifndef SJOBPERPOINTDATAINITIALSETUP_H
#define SJOBPERPOINTDATAINITIALSETUP_H

#include "SPerPointDataSetup.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// One product of the job. Type 0 granular, 1 liquid, 2 NH3; units is the console's unit
// code of the product's rate.
struct SProductAttr
{
    qint32 type = 0;
    QString name;
    qint32 units = 0;
};

// One rate channel: the boom it serves and its product's index in the products, -1
// when the product is not among them.
struct STankAttr
{
    qint32 boomId = 0;
    qint32 productId = 0;
};

struct SImplementAttr
{
    // 0 sprayer, 1 spreader, 2 other, 3 planter, 4 seeder; 7 until configured.
    qint32 function = 7;
    float width = 0.0f;
    // Per boom, the width of each of its sections in section order.
    QVector<QVector<float>> booms;
    // In rate-channel order.
    QVector<STankAttr> tanks;
};

struct SSensorDataItemSetup
{
    qint32 units = 0;
    QString name;
};

// The crop sensor: its kind (as in SSensorData) and one item per value it reports.
struct SSensorSetup
{
    qint32 type = 0;
    QVector<SSensorDataItemSetup> items;
};

// The set-up of one recording period of a job's per-point data, taken on the system
// clock before the period's first sample.
struct SJobPerPointDataInitialSetup : SPerPointDataSetup
{
    QDateTime dateTime;
    QString jobNotes;
    QVector<SProductAttr> products;
    SImplementAttr implement;
    SSensorSetup sensorSetup;
};

#endif
