#ifndef TPROPERTYBLOCK_H
#define TPROPERTYBLOCK_H

#include <QList>
#include <QObject>
#include <QString>

class TEditProperty;

// A named, described list of edit properties that an editor shows and edits, and that
// the block reads from and writes to its settings. The block owns its properties.
class TPropertyBlock : public QObject
{
    Q_OBJECT

public:
    explicit TPropertyBlock(QObject *parent = nullptr);
    ~TPropertyBlock() override;

    void SetName(const QString &name, const QString &untranslatedName);
    QString Name() const { return m_Name; }
    // The name in the source language, the same in every language.
    QString UntranslatedName() const { return m_UntranslatedName; }
    void SetDescription(const QString &description);
    QString Description() const { return m_Description; }

    // Takes the property over.
    void AddProperty(TEditProperty *property);
    const QList<TEditProperty *> &Properties() const { return m_Properties; }
    // The property with the label; null when there is none.
    TEditProperty *PropertyForName(const QString &label) const;

    // Read the settings into the properties, and write them back.
    virtual void Restore() = 0;
    virtual void Store() = 0;

private:
    QString m_Name;
    QString m_UntranslatedName;
    QString m_Description;
    QList<TEditProperty *> m_Properties;
};

#endif
