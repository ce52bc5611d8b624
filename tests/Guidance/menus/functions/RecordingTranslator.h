#ifndef RECORDINGTRANSLATOR_H
#define RECORDINGTRANSLATOR_H

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QTranslator>

// Installed for its lifetime, it translates nothing and notes every text asked for,
// with its context and disambiguation, so that a test sees which context a text was
// translated in.
class TRecordingTranslator : public QTranslator
{
public:
    struct SRequest
    {
        QString context;
        QString source;
        QString disambiguation;

        bool operator==(const SRequest &other) const
        {
            return context == other.context && source == other.source && disambiguation == other.disambiguation;
        }
    };

    TRecordingTranslator() { QCoreApplication::installTranslator(this); }
    ~TRecordingTranslator() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *source, const char *disambiguation, int) const override
    {
        m_Requests.append({QString::fromUtf8(context), QString::fromUtf8(source), QString::fromUtf8(disambiguation)});
        return QString();
    }

    // Whether the text was asked for in the context with the disambiguation.
    bool Asked(const QString &context, const QString &source, const QString &disambiguation = QString()) const
    {
        return m_Requests.contains({context, source, disambiguation});
    }
    const QList<SRequest> &Requests() const { return m_Requests; }
    void Clear() { m_Requests.clear(); }

private:
    mutable QList<SRequest> m_Requests;
};

#endif
