#include "TExportFilesWidget.h"

#include "TProgressBar.h"

#include <QLabel>

TExportFilesWidget::TExportFilesWidget(QWidget *parent)
    : QWidget(parent)
    , m_ProgressBar(new TProgressBar(this))
    , m_Activity(new QLabel(this))
    , m_FileName(new QLabel(this))
{
    setObjectName(QStringLiteral("TExportFilesClass"));
    resize(234, 210);
    m_ProgressBar->setObjectName(QStringLiteral("progressBar"));
    m_ProgressBar->setGeometry(15, 55, 204, 31);
    m_ProgressBar->setRange(0, 100);
    m_ProgressBar->setValue(0);
    m_ProgressBar->setAlignment(Qt::AlignCenter);
    m_Activity->setObjectName(QStringLiteral("activityLabel"));
    m_Activity->setGeometry(0, 0, 234, 61);
    m_FileName->setObjectName(QStringLiteral("fileName"));
    m_FileName->setGeometry(0, 90, 234, 51);
    QFont bold(QStringLiteral("Arial"), 12, QFont::Bold);
    m_Activity->setFont(bold);
    QFont large(QStringLiteral("Arial"), 14, QFont::Bold);
    large.setPixelSize(14);
    m_FileName->setFont(large);
    for (QLabel *label : {m_Activity, m_FileName}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setText(tr("Data Transfer"));
    }
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(255, 255, 255, 255));
    setPalette(colours);
}

void TExportFilesWidget::SetText(const QString &activity, const QString &file)
{
    m_Activity->setText(activity);
    m_FileName->setText(file);
    update();
}

void TExportFilesWidget::SetProgress(int value)
{
    if (value < 0 || value > 100)
        return;
    m_ProgressBar->setValue(value);
    update();
}

QString TExportFilesWidget::GetActivityText() const
{
    return m_Activity->text();
}

QString TExportFilesWidget::GetFileText() const
{
    return m_FileName->text();
}

int TExportFilesWidget::GetProgress() const
{
    return m_ProgressBar->value();
}
