#ifndef TSMARTREFILLHELPER_H
#define TSMARTREFILLHELPER_H

#include <QObject>
#include <QString>

// What the smart-refill screens share: where the operator refills, and how a count of
// remaining swaths reads.
class TSmartRefillHelper : public QObject
{
    Q_OBJECT

public:
    // The A end of a swath is the start of its first segment, the B end that segment's
    // end.
    enum RefillLocation
    {
        OnlyASide = 0,
        OnlyBSide = 1,
        Other = 2
    };
    Q_ENUM(RefillLocation)

    explicit TSmartRefillHelper(QObject *parent = nullptr) : QObject(parent) {}

    // The infinity sign for an unlimited count, "---" for none, two decimals with partial
    // swaths, else the whole swaths.
    static QString FormatRemainingSwaths(float remaining, bool showPartialSwaths);
};

Q_DECLARE_METATYPE(TSmartRefillHelper::RefillLocation)

#endif
