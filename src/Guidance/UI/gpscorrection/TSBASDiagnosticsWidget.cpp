#include "TSBASDiagnosticsWidget.h"

#include "DiagnosticsLabels.h"
#include "GPSSetupRows.h"
#include "TGPSAPI.h"
#include "TRegionSettingsProxy.h"
#include "TShadowedLabel.h"
#include "TUnits.h"

#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QLocale>
#include <QPainter>

namespace {

// The receiver's texts end at their first NUL.
QString UpToNul(const QString &text)
{
    const int end = text.indexOf(QChar(0));
    return QString::fromLatin1((end < 0 ? text : text.left(end)).toLatin1());
}

// An expiry as the console writes dates; a text that is no "dd MMM yyyy" date as it came.
QString Expiry(const QString &text)
{
    const QDate date = QLocale::c().toDate(text, QStringLiteral("dd MMM yyyy"));
    return date.isValid() ? TRegionSettingsProxy::GetDateString(date) : text;
}

} // namespace

TSBASDiagnosticsWidget::TSBASDiagnosticsWidget(QWidget *parent)
    : QWidget(parent)
    , m_Layout(new QFormLayout(this))
{
    setObjectName(QStringLiteral("TSBASDiagnosticsWidgetClass"));
    resize(277, 443);
    m_Layout->setObjectName(QStringLiteral("formLayout"));
    m_Layout->setSpacing(6);
    m_Layout->setContentsMargins(11, 11, 11, 11);
    m_Layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_Layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    struct SRow
    {
        const char *caption;
        const char *text;
        const char *value;
    };
    static const SRow rows[RowCount] = {
        {"label_Allowed_Modes", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "Allowed Modes:"), "labelAllowedModes"},
        {"label_Satellite_System", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "Satellite System:"),
         "labelSatelliteSystem"},
        {"label_FugroID", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "Omnistar ID:"), "labelFugroID"},
        {"label_Expiry", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "VBS Expiry:"), "labelExpiryDate"},
        {"label_Expiry_XP", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "XP Expiry:"), "labelExpiryDate_XP"},
        {"label_Expiry_G2", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "G2 Expiry:"), "labelExpiryDate_G2"},
        {"label_Expiry_HP", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "HP Expiry:"), "labelExpiryDate_HP"},
        {"label_VBSVersion", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "VBS Version:"), "labelVBSVersion"},
        {"label_HPVersion", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "HP Version:"), "labelHPVersion"},
        {"label_OmniStarRegion", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "Omnistar Zone:"),
         "labelOmniStarRegion"},
        {"label_CFNom", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "Satellite Frequency:"), "labelCFNom"},
        {"label_CFAct", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "Actual Frequency:"), "labelCFAct"},
        {"label_ServiceID", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "Service ID:"), "labelServiceID"},
        {"label_SignalQuality", QT_TRANSLATE_NOOP("TSBASDiagnosticsWidgetClass", "Signal Quality:"),
         "labelSignalQuality"},
    };
    QList<TShadowedLabel *> captions;
    for (int row = 0; row < RowCount; ++row) {
        m_Captions[row] = DiagnosticsLabels::MakeLabel(this, QString::fromLatin1(rows[row].caption),
                                    QCoreApplication::translate("TSBASDiagnosticsWidgetClass", rows[row].text));
        m_Values[row] = DiagnosticsLabels::MakeLabel(this, QString::fromLatin1(rows[row].value), QStringLiteral("-"));
        m_Captions[row]->setWordWrap(true);
        m_Values[row]->setWordWrap(true);
        m_Layout->addRow(m_Captions[row], m_Values[row]);
        captions << m_Captions[row];
    }
    m_Captions[CFNomRow]->setMinimumSize(150, 0);
    DiagnosticsLabels::ColourView(this, captions);
}

QString TSBASDiagnosticsWidget::GetRegionName(const QString &code)
{
    static const struct
    {
        const char *codes[2];
        const char *name;
    } regions[] = {
        {{"ausat", "ocsat"}, QT_TR_NOOP("Australia and New Zealand")},
        {{"esat", "eusat"}, QT_TR_NOOP("Europe and Africa")},
        {{"pasat", "apsat"}, QT_TR_NOOP("Asia")},
        {{"asat", "amsat"}, QT_TR_NOOP("Central and South America")},
        {{"msve", nullptr}, QT_TR_NOOP("USA - East")},
        {{"msvc", nullptr}, QT_TR_NOOP("USA - Central")},
        {{"msvw", nullptr}, QT_TR_NOOP("USA - West")},
        {{"user", nullptr}, QT_TR_NOOP("Custom...")},
    };
    for (const auto &region : regions) {
        for (const char *known : region.codes) {
            if (known && code == QLatin1String(known))
                return tr(region.name);
        }
    }
    return tr(qPrintable(QLatin1Char('(') + code + QLatin1Char(')')));
}

void TSBASDiagnosticsWidget::Refresh()
{
    const int valueX = m_Values[AllowedModesRow]->x();
    const int regionY = m_Values[RegionRow]->y();
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    if (!receiver || !receiver->GetCorrectionInfo(m_Info)) {
        for (TShadowedLabel *value : m_Values)
            value->setText(QStringLiteral("-"));
        // A long zone name may have stretched its row: back to the standard size.
        m_Values[RegionRow]->setGeometry(valueX, regionY, m_Values[CFNomRow]->width(), m_Values[CFNomRow]->height());
        update();
        return;
    }
    m_Values[FugroIDRow]->setText(QString::number(m_Info.subscriptionId));
    m_Values[ExpiryRow]->setText(Expiry(m_Info.vbsExpiry));
    m_Values[ExpiryXPRow]->setText(Expiry(m_Info.xpExpiry));
    m_Values[ExpiryG2Row]->setText(Expiry(m_Info.g2Expiry));
    m_Values[ExpiryHPRow]->setText(Expiry(m_Info.hpExpiry));
    m_Values[ServiceIDRow]->setText(UpToNul(m_Info.serviceId));
    m_Values[VBSVersionRow]->setText(UpToNul(m_Info.vbsVersion));
    m_Values[HPVersionRow]->setText(UpToNul(m_Info.hpVersion));
    m_Values[SignalQualityRow]->setText(TUnits::InternalToDisplayableFloatStr(
        QString::number(double(qMax(0.0f, m_Info.signalQuality)), 'f', 2)));
    m_Values[CFActRow]->setText(QString::number(m_Info.actualFrequency));
    m_Values[CFNomRow]->setText(QString::number(m_Info.nominalFrequency));
    QStringList modes;
    const char *names[] = {"VBS", "XP", "HP"};
    for (int bit = 0; bit < 3; ++bit) {
        if (m_Info.flags & (1u << bit))
            modes << QLatin1String(names[bit]);
    }
    m_Values[AllowedModesRow]->setText(modes.isEmpty() ? QStringLiteral("-") : modes.join(QStringLiteral(", ")));
    m_Values[SatelliteSystemRow]->setText(QStringLiteral("GPS")
                                          + ((m_Info.flags & 8u) ? QStringLiteral(" + GLONASS") : QString()));
    m_Values[RegionRow]->setText(GetRegionName(m_Info.regionCode));
    update();
}

void TSBASDiagnosticsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
        receiver->RequestCorrectionInfo();
    Refresh();
    setFocus(Qt::OtherFocusReason);
}

void TSBASDiagnosticsWidget::Done()
{
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface())
        receiver->LinkNotifyB();
}

void TSBASDiagnosticsWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    DiagnosticsLabels::PrepareBands(painter);
    for (int row = SatelliteSystemRow; row < RowCount; row += 2) {
        const int height = qMax(m_Captions[row]->height(), m_Values[row]->height());
        painter.drawRect(0, m_Captions[row]->y(), width(), height);
    }
}
