#include "TGraph.h"

#include "UIColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

TGraph::TGraph(QWidget *parent, double noValue) : QWidget(parent), m_NoValue(noValue)
{
    m_Timer.setInterval(SampleInterval);
    connect(&m_Timer, &QTimer::timeout, this, &TGraph::GraphCollectNewData);
}

void TGraph::SetDataSource(const QString &name)
{
    m_Source = name;
    m_Samples.clear();
    m_Unit.clear();
    update();
}

void TGraph::OnNewData(double value, const QString &unitText)
{
    m_Unit = unitText;
    m_Samples.append(value);
    if (m_Samples.size() > SampleCount)
        m_Samples.remove(0, m_Samples.size() - SampleCount);
    update();
}

void TGraph::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_Timer.start();
}

void TGraph::hideEvent(QHideEvent *event)
{
    m_Timer.stop();
    QWidget::hideEvent(event);
}

void TGraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(sunkenFrameHighlightColor);
    const QRect frame = rect().adjusted(0, 20, -1, -1);
    painter.drawRect(frame);
    painter.setPen(regularTextColor);
    painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignTop,
                     m_Unit.isEmpty() ? m_Source : QStringLiteral("%1 (%2)").arg(m_Source, m_Unit));
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    // A sample that is no finite number is a gap as the no-value marker is: one infinite
    // sample would otherwise stretch the scale and lay the whole line on the frame's edge.
    const auto isGap = [this](double sample) { return sample == m_NoValue || !std::isfinite(sample); };
    for (double sample : m_Samples) {
        if (isGap(sample))
            continue;
        low = any ? std::min(low, sample) : sample;
        high = any ? std::max(high, sample) : sample;
        any = true;
    }
    if (!any)
        return;
    // A steady reading is the common case (a healthy supply voltage): drawn on the frame's
    // edge it looks like no graph at all, so a flat line gets a band around it.
    if (high - low < 1e-9) {
        const double pad = std::max(1.0, std::abs(high) * 0.1);
        low -= pad;
        high += pad;
    }
    const double span = high - low;
    // The scale, so that the line can be read without the value rows.
    painter.drawText(frame.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, QString::number(high, 'g', 4));
    painter.drawText(frame.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignBottom, QString::number(low, 'g', 4));
    const double step = double(frame.width()) / (SampleCount - 1);
    QPainterPath line;
    bool drawing = false;
    for (int index = 0; index < m_Samples.size(); ++index) {
        if (isGap(m_Samples[index])) {
            drawing = false;
            continue;
        }
        const QPointF point(frame.left() + index * step,
                            frame.bottom() - (m_Samples[index] - low) / span * (frame.height() - 4) - 2);
        if (drawing)
            line.lineTo(point);
        else
            line.moveTo(point);
        drawing = true;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPath(line);
}
