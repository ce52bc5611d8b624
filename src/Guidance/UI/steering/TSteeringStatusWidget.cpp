/*
 * Draws the engage conditions as rows, each a green or red bar beside a text, plus one row that
 * names the controller. The constructor builds the rows once and remembers their bar labels in
 * m_Bars. Refresh, called by the status pop-up, gathers the conditions from the steering interface
 * and several proxies, then changes only pixmaps and the controller name. Rows are numbered from 1
 * while m_Bars, RowTexts and the flags in green are indexed from 0, so row 8 sits at index 7.
 */
#include "TSteeringStatusWidget.h"

#include "ConsoleNumbers.h"
#include "EFeature.h"
#include "FeatureQueries.h"
#include "SteeringImages.h"
#include "SteeringScreens.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TLabel.h"
#include "TSteeringAPI.h"
#include "TSteeringSettingsProxy.h"
#include "TVerdaController.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

using SteeringScreens::SteeringInterface;

namespace {

// The row texts, in the order the rows are built; the controller row's text is a
// placeholder until the first refresh.
const char *const RowTexts[TSteeringStatusWidget::RowCount] = {
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Receiver hardware"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Differential correction"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Position accuracy"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Steering controller"),
    "<ECU type>",
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Vehicle geometry"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Vehicle profile"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Steering calibrated"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Lockout"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Wayline available"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Wayline Synchronized"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Prohibited Operation"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Operator Presence"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Steering wheel"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Speed"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Crosstrack error"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "Heading error"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "GPS position"),
    QT_TRANSLATE_NOOP("TSteeringStatusWidget", "On Road"),
};

// Rows 1 to 9 stand in the left column.
constexpr int LeftRowCount = 9;

} // namespace

// twoColumns moves the rows after the ninth to the right; compact shrinks margins and spacing;
// roomy puts 3 pixels between compact rows and in return allows a vertical scroll bar.
TSteeringStatusWidget::TSteeringStatusWidget(bool twoColumns, bool compact, bool roomy, QWidget *parent)
    : TScrollArea(parent, true, false)
{
    SteeringScreens::SetWhiteText(this, false);
    RegisterSteeringImages();
    m_GreenBar = QPixmap(QStringLiteral(":/Images/Resources/popup_window_greenbar.png"));
    m_RedBar = QPixmap(QStringLiteral(":/Images/Resources/popup_window_redbar.png"));
    m_OnRoadRow = IsFeatureAvailable(OnRoadFeature);

    // The on-road row is the last one, so leaving it out only shortens the loop and shifts no
    // other row. The choice is made once, here, and Refresh relies on it.
    const int rows = m_OnRoadRow ? RowCount : RowCount - 1;
    for (int row = 1; row <= rows; ++row) {
        const QString text = row == ControllerRow ? QLatin1String(RowTexts[row - 1]) : tr(RowTexts[row - 1]);
        QList<QWidget *> &column = row <= LeftRowCount ? m_LeftRows : m_RightRows;
        if (row == ControllerRow)
            AddRow(text, nullptr, &m_ControllerName, column);
        else
            AddRow(text, &m_Bars[row - 1], nullptr, column);
    }
    if (!twoColumns) {
        // In a single column the right rows follow the left ones, which keeps the numbering order
        // from top to bottom.
        m_LeftRows += m_RightRows;
        m_RightRows.clear();
    }

    m_Inner = new QWidget;
    QPalette palette = m_Inner->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::transparent);
    m_Inner->setPalette(palette);
    auto *outer = new QHBoxLayout(m_Inner);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    outer->addLayout(left);
    outer->addLayout(right);
    if (compact) {
        outer->setContentsMargins(2, 1, 2, 0);
        for (QVBoxLayout *column : {left, right}) {
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(roomy ? 3 : 0);
        }
    } else {
        left->setSpacing(2);
        right->setSpacing(2);
    }
    for (QWidget *row : qAsConst(m_LeftRows))
        left->addWidget(row);
    for (QWidget *row : qAsConst(m_RightRows))
        right->addWidget(row);

    setVerticalScrollBarPolicy(roomy ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setWidget(m_Inner);
    setWidgetResizable(true);
}

TSteeringStatusWidget::~TSteeringStatusWidget() = default;

// Makes a row from a bullet label and a text label and hands back whichever the caller asks for; a
// null pointer means not wanted. The bullet label is made even for the controller row, so that its
// text lines up with the others. The row has no parent until the constructor adds it to a layout
// of m_Inner.
void TSteeringStatusWidget::AddRow(const QString &text, TLabel **bullet, TLabel **label, QList<QWidget *> &rows)
{
    auto *row = new QWidget;
    row->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bulletLabel = new TLabel;
    bulletLabel->setFixedSize(32, 14);
    bulletLabel->setContentsMargins(0, 0, 0, 0);
    auto *textLabel = new TLabel(text);
    textLabel->setContentsMargins(0, 0, 0, 0);
    textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLabel->setWordWrap(true);
    layout->addWidget(bulletLabel, 0);
    layout->addWidget(textLabel, 0);
    if (bullet)
        *bullet = bulletLabel;
    if (label)
        *label = textLabel;
    rows.append(row);
}

TLabel *TSteeringStatusWidget::GetBar(int row) const
{
    return row >= 1 && row <= RowCount ? m_Bars[row - 1] : nullptr;
}

void TSteeringStatusWidget::Refresh()
{
    TSteeringAPI *steering = SteeringInterface();
    // This default stands both without an interface and when the controller is reported as "Not
    // detected"; "n/a" becomes "Detecting...", and any other name is shown as reported.
    QString name = tr("No Controller");
    if (steering) {
        const QString reported = steering->GetControllerName();
        if (reported == QLatin1String("n/a"))
            name = tr("Detecting...");
        else if (reported != QLatin1String("Not detected"))
            name = reported;
    }

    // Without a steering interface nothing is known: the bars keep what they showed.
    if (steering) {
        // Zeroed, so a flag the call leaves alone counts as not met. Flag order is not row order:
        // flags[7] feeds row 1, flags[0] row 3 and flags[3] row 14.
        bool flags[12] = {};
        steering->GetEngageConditions(flags);
        const TGuidanceInfoProxy guidance;
        bool green[RowCount] = {};
        green[0] = flags[7];
        green[1] = flags[1];
        green[2] = flags[0];
        green[3] = flags[2];
        // Index 4 is passed over because the controller row has no bar.
        green[5] = steering->GetConfigurationResultA();
        green[6] = steering->GetConfigurationResultB();
        // Row 8 needs both the flag and the status from the settings proxy, which is asked only
        // when the flag is set.
        green[7] = flags[8] && TSteeringSettingsProxy().GetSteeringStatus(nullptr);
        green[8] = flags[9];
        green[9] = guidance.IsSteeringEngaged();
        green[10] = guidance.GetGuidanceSettingValue();
        green[11] = guidance.IsEngageAllowed();
        green[12] = flags[11];
        green[13] = flags[3];
        green[14] = flags[6];
        green[15] = flags[4];
        green[16] = flags[5];
        // The sense is turned round here: the bar is green while road mode is off.
        if (m_OnRoadRow)
            green[OnRoadRow - 1] = !VerdaControllerPtr->IsOnRoadMode();
        // Entries without a bar are skipped. The GPS row is left out because its entry in green is
        // not filled; it is drawn below from its own source.
        for (int index = 0; index < RowCount; ++index) {
            if (m_Bars[index] && index != GPSRow - 1)
                m_Bars[index]->setPixmap(green[index] ? m_GreenBar : m_RedBar);
        }
    }
    // The console's own condition, known with or without a steering interface: a position
    // it believes, held long enough to steer on and, after a jump, acknowledged.
    const TGPSInfoProxy gps;
    // A lost GPS or an unsettled fix is each enough to turn the bar red.
    if (TLabel *bar = m_Bars[GPSRow - 1])
        bar->setPixmap(!gps.IsGPSLost() && gps.IsFixSettled() ? m_GreenBar : m_RedBar);
    m_ControllerName->setText(QLatin1Char('(') + name + QLatin1Char(')'));
}

void TSteeringStatusWidget::resizeEvent(QResizeEvent *event)
{
    TScrollArea::resizeEvent(event);
    // Ties the rows to the new width, so that long texts wrap instead of widening the content.
    m_Inner->setFixedWidth(event->size().width());
}
