#include "TConfirmPowerDown.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TConfirmPowerDown::TConfirmPowerDown(QWidget *parent)
    : TWindow(parent)
    , m_OkButton(new QPushButton(tr("OK"), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Power Down"), this));
    layout->addWidget(m_OkButton);
    connect(m_OkButton, &QPushButton::clicked, this, &TConfirmPowerDown::Ok);
}
