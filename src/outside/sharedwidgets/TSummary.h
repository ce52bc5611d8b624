#ifndef TSUMMARY_H
#define TSUMMARY_H

#include "TPropertyBlock.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class TEditProperty;
class TPropertyWidget;

// A property block shown as a block of rows: one property row per edit property, in the
// block's order. What the operator enters in a row goes into its property at once;
// Restore shows the properties' values in the rows again. Subclasses fill the properties
// from their settings and may build a block of their own.
class TSummary : public TPropertyBlock
{
    Q_OBJECT

public:
    explicit TSummary(QObject *parent = nullptr);
    // The widget block goes with the summary unless a parent took it.
    ~TSummary() override;

    // Shows every property's value in its row; nothing before the block exists.
    void Restore() override;
    void Store() override;
    // Null until CreateWidgetBlock ran.
    virtual QWidget *GetWidgetBlock() const;
    // Builds the block of rows; a second call builds nothing.
    virtual void CreateWidgetBlock();
    virtual void SetSummaryIconName(const QString &name);
    virtual QString GetSummaryIconName() const;

    // The row of the property, in the default block; null for none.
    TPropertyWidget *RowForProperty(const TEditProperty *property) const;

protected:
    // For a subclass that builds a block of its own.
    void SetWidgetBlock(QWidget *block);

private:
    void ShowProperty(TPropertyWidget *row, const TEditProperty *property);
    void TakeEntry(TPropertyWidget *row, TEditProperty *property);

    QPointer<QWidget> m_Block;
    QList<TPropertyWidget *> m_Rows;
    QString m_IconName;
};

#endif
