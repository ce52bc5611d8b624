#ifndef TPRODUCTWIZARD_H
#define TPRODUCTWIZARD_H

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
};

#endif
