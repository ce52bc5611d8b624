#ifndef TPRODUCTWIZARD_H
#define TPRODUCTWIZARD_H

#include <QString>
#include <QWidget>

// The wizard that guides the operator through choosing the products of the tanks.
class TProductWizard : public QWidget
{
    Q_OBJECT

public:
    TProductWizard(QWidget *parent, bool optionA, bool optionB);

    bool GetOptionA() const { return m_optionA; }
    bool GetOptionB() const { return m_optionB; }

private:
    const bool m_optionA;
    const bool m_optionB;

public:
    // Opens the wizard for a new product of the type (0 granular, 1 liquid, 2 NH3).
    void ShowForProductType(int type);
    // The type the wizard was last opened for; -1 before it was.
    int GetProductType() const { return m_productType; }
    // The name of the product the wizard made last; empty until one was made.
    QString GetNewProductName() const { return m_newProductName; }
    // The wizard's last step: the product of that name was made, and the wizard closes.
    void Complete(const QString &productName);
    // The operator left the wizard without a product.
    void Cancel();

signals:
    void ProductWizardCompleted();
    void ProductWizardCancelled();

private:
    int m_productType = -1;
    QString m_newProductName;
};

#endif
