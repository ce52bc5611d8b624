#include "TECUSetupWizard.h"
#include "SetupShared.h"

#include <algorithm>

namespace {

constexpr int TwoWireRelays = 1;

} // namespace

// A Zephon seeder's booms: the full-width boom stays, the granular booms come first, then
// the liquid ones, and the drill-control boom last. Each multi-section boom is driven by
// one of the section units; with two-wire relays a unit takes a granular boom and the
// liquid boom beside it, so both products of a row are switched together.
void TECUSetupWizard::GenerateZephonBooms()
{
    const int granular = std::max(m_granularBooms, 0);
    const int liquid = std::max(m_liquidBooms, 0);
    // The booms between the full-width and the drill-control boom, within the slots.
    const int multiSection = std::min(granular + liquid, int(BoomSlots) - 2);
    for (int boom = 1; boom <= multiSection; ++boom) {
        const std::size_t b = std::size_t(boom);
        m_boomType[b] = boom <= granular ? GranularBoomType : LiquidBoomType;
        m_boomName[b] = tr("Boom %1").arg(boom + 1);
    }
    const int units = m_sectionEcus.size();
    if (multiSection > 0 && units > 0) {
        const int perUnit = (multiSection + units - 1) / units;
        const bool paired =
            perUnit == 2 && m_relayMode == TwoWireRelays && (liquid == granular || liquid == granular - 1);
        for (int boom = 1; boom <= multiSection; ++boom) {
            const int unit = paired ? (boom <= granular ? boom - 1 : boom - granular - 1) : (boom - 1) / perUnit;
            m_boomEcu[std::size_t(boom)] = unit;
        }
    }
    const int last = std::clamp(m_boomCount - 1, 1, int(BoomSlots) - 1);
    const std::size_t d = std::size_t(last);
    m_boomType[d] = DrillControlBoomType;
    m_boomSections[d] = 1;
    m_boomName[d] = tr("Drill Control");
}
