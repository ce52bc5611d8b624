/*
 * Turns the smart refill controller's signals into the texts of a three-section dashboard block.
 * Each slot formats its value and hands it through Show to the base class, and deactivation puts
 * the placeholders back. The last remaining count is kept, so a switch between full and partial
 * swaths can format it again without waiting for a new signal.
 */
#include "TSmartRefillBlock.h"

#include "ScreenGlobals.h"
#include "TSmartRefillController.h"
#include "TSmartRefillHelper.h"
#include "TVerdaController.h"

#include <QPixmap>

#include <climits>

namespace {

constexpr int BlockWidth = 110;
constexpr int GaugeWidth = 86;

TDashboardBlock::TInfo Section(const QString &label, int id, const char *gauge, const char *icon, bool selected)
{
    return TDashboardBlock::MakeInfo(label, id, QString::fromLatin1(gauge), QPixmap(QString::fromLatin1(icon)),
                                     QStringLiteral("---"), selected);
}

} // namespace

TSmartRefillBlock::TSmartRefillBlock()
    : TDashboardBlock(BlockWidth, DASHBOARD_PANEL_STANDARD_HEIGHT, GaugeWidth, tr("Smart Refill"), false),
      m_noValueText(QStringLiteral("---"))
{
    // Sections must be appended in ESection order, because Show passes those values on as section
    // indices.
    AppendInfo(Section(tr("Remaining Swaths"), 14366, ":/Icons/Resources/DashboardRemainingSwathsGauge.png",
                       ":/Icons/Resources/DashboardRemainingSwathsIcon.png", true));
    AppendInfo(Section(tr("Current Swath"), 14367, ":/Icons/Resources/DashboardSwathGauge.png",
                       ":/Icons/Resources/DashboardSwathIcon.png", false));
    AppendInfo(Section(tr("Next Swath"), 14368, ":/Icons/Resources/DashboardNextSwathGauge.png",
                       ":/Icons/Resources/DashboardNextSwathIcon.png", false));

    // Without a controller the block keeps its placeholders and is connected to nothing.
    TSmartRefillController *controller = VerdaControllerPtr ? VerdaControllerPtr->m_smartRefillController : nullptr;
    if (!controller)
        return;
    connect(controller, &TSmartRefillController::RemainingSwathsChanged, this, &TSmartRefillBlock::SetRemainingSwaths);
    connect(controller, &TSmartRefillController::CurrentSwathChanged, this, &TSmartRefillBlock::SetCurrentSwath);
    connect(controller, &TSmartRefillController::NextSwathChanged, this, &TSmartRefillBlock::SetNextSwath);
    connect(controller, &TSmartRefillController::SmartRefillDeactivated, this, &TSmartRefillBlock::ResetFields);
}

void TSmartRefillBlock::Show(int section, const QString &text)
{
    UpdateText(section, text, nullptr, true, false);
}

void TSmartRefillBlock::SetRemainingSwaths(float count)
{
    m_remainingSwaths = count;
    Show(RemainingSection, TSmartRefillHelper::FormatRemainingSwaths(count, m_showPartialSwaths));
}

void TSmartRefillBlock::SetCurrentSwath(int swath)
{
    // Swath -3 is shown as 3. Widening to qint64 first keeps the negation of the smallest int from
    // overflowing.
    Show(CurrentSection, QString::number(-qint64(swath)));
}

void TSmartRefillBlock::SetNextSwath(int swath)
{
    // INT_MAX means that there is no next swath.
    Show(NextSection, swath == INT_MAX ? m_noValueText : QString::number(-qint64(swath)));
}

void TSmartRefillBlock::ResetFields()
{
    Show(RemainingSection, m_noValueText);
    Show(CurrentSection, m_noValueText);
    Show(NextSection, m_noValueText);
}

void TSmartRefillBlock::SetShowPartialSwaths(bool showPartialSwaths)
{
    m_showPartialSwaths = showPartialSwaths;
    // Formats the stored count again in the new style; until a first report that count is -1.
    SetRemainingSwaths(m_remainingSwaths);
}
