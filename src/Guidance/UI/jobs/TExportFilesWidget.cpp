/*
 * Lays out a fixed-size panel with an activity line, a progress bar and a file line. SetText and
 * SetProgress change it independently of each other, and the getters read straight from the child
 * widgets, so no separate state has to be kept in step.
 */
#include "TExportFilesWidget.h"

#include "TProgressBar.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

TExportFilesWidget::TExportFilesWidget(QWidget *parent)
    : QWidget(parent)
    , m_ProgressBar(new TProgressBar(this))
    , m_Activity(new QLabel(this))
    , m_FileName(new QLabel(this))
{
    setObjectName(QStringLiteral("TExportFilesClass"));
    setWindowModality(Qt::WindowModal);
    resize(234, 210);
    m_ProgressBar->setObjectName(QStringLiteral("progressBar"));
    m_ProgressBar->setGeometry(15, 55, 204, 31);
    m_ProgressBar->setRange(0, 100);
    m_ProgressBar->setValue(0);
    m_ProgressBar->setAlignment(Qt::Alignment(0x85));
    m_ProgressBar->setOrientation(Qt::Horizontal);
    m_ProgressBar->setTextDirection(QProgressBar::TopToBottom);
    m_Activity->setObjectName(QStringLiteral("activityLabel"));
    m_Activity->setGeometry(0, 0, 234, 61);
    m_Activity->setFont(QFont(QStringLiteral("Arial"), 12, 50));
    m_FileName->setObjectName(QStringLiteral("fileName"));
    m_FileName->setGeometry(0, 90, 234, 51);
    m_FileName->setFont(QFont(QStringLiteral("Arial"), 14, 75));
    // Both lines show the same placeholder until the first SetText; long names wrap within the
    // label.
    for (QLabel *label : {m_Activity, m_FileName}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setText(tr("Data Transfer"));
    }

    // The screen's fonts are sized in pixels: the file text keeps its size as such.
    QFont fileFont = m_FileName->font();
    // pointSize() is -1 for a font already sized in pixels, which must not be passed on. Here 14
    // points become 14 pixels.
    if (fileFont.pointSize() > 0) {
        fileFont.setPixelSize(fileFont.pointSize());
        m_FileName->setFont(fileFont);
    }
    // The white text is set on the panel's palette, from which the child widgets inherit it.
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::WindowText, QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
    setPalette(colours);
    setWindowOpacity(1.0);
    // Replaces the lighter font given above; unlike the file line, this one stays sized in points.
    m_Activity->setFont(QFont(QStringLiteral("Arial"), 12, 75));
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

// A refused value never shows up here: after 40 and then 150 it still returns 40.
int TExportFilesWidget::GetProgress() const
{
    return m_ProgressBar->value();
}
