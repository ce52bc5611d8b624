#include "TBrightnessMessageDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TBrightnessMessageDialog::TBrightnessMessageDialog(QWidget *parent)
    : TWindow(parent)
    , m_ModeLabel(new QLabel(this))
    , m_LevelBar(new QProgressBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_ModeLabel);
    layout->addWidget(m_LevelBar);
    m_HideTimer.setSingleShot(true);
    connect(&m_HideTimer, &QTimer::timeout, this, &TBrightnessMessageDialog::HideWindow);
}

void TBrightnessMessageDialog::ShowTimed(int milliseconds)
{
    ShowWindow(true);
    m_HideTimer.start(milliseconds);
}

void TBrightnessMessageDialog::SetModeText(const QString &text)
{
    m_ModeLabel->setText(text);
}

void TBrightnessMessageDialog::SetModeVisible(bool visible)
{
    m_ModeLabel->setVisible(visible);
}

void TBrightnessMessageDialog::SetLevelVisible(bool visible)
{
    m_LevelBar->setVisible(visible);
}

void TBrightnessMessageDialog::SetLevel(int level)
{
    m_LevelBar->setValue(level);
}

void TBrightnessMessageDialog::showEvent(QShowEvent *event)
{
    TWindow::showEvent(event);
    emit NotifyBrightnessMessageDialog(true);
}

void TBrightnessMessageDialog::hideEvent(QHideEvent *event)
{
    TWindow::hideEvent(event);
    m_HideTimer.stop();
    emit NotifyBrightnessMessageDialog(false);
}
