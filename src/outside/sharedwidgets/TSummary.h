#ifndef TSUMMARY_H
#define TSUMMARY_H

#include "TPropertyBlock.h"

#include <QPointer>
#include <QVector>

class QWidget;

// A page of a record window: a property block that shows its properties in a widget of
// its own, one row per property, or a widget that a page builds itself. The shown
// values follow the operator's edits into the properties at once; Restore shows the
// properties' values again.
class TSummary : public TPropertyBlock
{
    Q_OBJECT

public:
    explicit TSummary(QObject *parent = nullptr);
    ~TSummary() override;

    // Shows the properties' values in the widget.
    void Restore() override;
    // The properties hold the edits already; a page writes them where they belong.
    void Store() override;
    // The page's widget; null until CreateWidgetBlock has run.
    virtual QWidget *GetWidgetBlock() const;
    // Builds the page's widget: a row per property, its label and its editor.
    virtual void CreateWidgetBlock();
    virtual void SetSummaryIconName(const QString &name);
    virtual QString GetSummaryIconName() const;

    // The editor of the property at index in the built widget; null without one.
    QWidget *GetEditor(int index) const;

protected:
    // A page that builds its own widget hands it over here; the page owns it until a
    // window takes it into its layout.
    void SetWidgetBlock(QWidget *widget);

private:
    QPointer<QWidget> m_WidgetBlock;
    QVector<QPointer<QWidget>> m_Editors;
    QString m_IconName;
};

#endif
