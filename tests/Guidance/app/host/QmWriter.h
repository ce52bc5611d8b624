#ifndef QMWRITER_H
#define QMWRITER_H

#include <QByteArray>
#include <QList>
#include <QString>

// A compiled translation file as QTranslator reads it, for translations the tests make
// themselves where no translation compiler is at hand.
struct SQmMessage
{
    QByteArray context;
    QByteArray sourceText;
    QString translation;
};

QByteArray WriteQm(const QList<SQmMessage> &messages);

#endif
