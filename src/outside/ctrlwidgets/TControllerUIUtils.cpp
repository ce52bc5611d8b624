/*
 * Goes through the configuration store's products and compares each density with the one its
 * calibration factors were last matched to. Where they differ, the factors of the product's tanks
 * are rescaled first and the new density is stored after them, as the reference for the next call.
 */
#include "TControllerUIUtils.h"

#include "TConfigManager.h"

#include <cmath>

namespace {

constexpr int ProductDensityAttribute = 4;
constexpr int ProductTanksAttribute = 8;
constexpr int FactorsPerTank = 4;
// Densities stored as doubles may differ by rounding alone.
constexpr double DensityTolerance = 1e-7;

} // namespace

bool TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors()
{
    if (!ConfigManager)
        return false;
    bool changed = false;
    for (const QString &product : ConfigManager->GetProductList()) {
        bool hasDensity = false;
        const double density = ConfigManager->GetProductParam(product, ProductDensityAttribute).toDouble(&hasDensity);
        // Negated so that a NaN density is passed over as well. Nothing is stored for such a
        // product, so its earlier reference stays.
        if (!hasDensity || !(density > 0.0))
            continue;
        const QVariant remembered = ConfigManager->GetProductParam(product, CalibratedDensityAttribute);
        const double calibrated = remembered.toDouble();
        if (remembered.isValid() && std::fabs(density - calibrated) <= DensityTolerance)
            continue;
        if (remembered.isValid() && calibrated > 0.0) {
            // A density going from 1.0 to 1.2 gives a scale of 1.2, and a factor of 50 becomes 60.
            const double scale = density / calibrated;
            const QVariant tanks = ConfigManager->GetProductParam(product, ProductTanksAttribute);
            for (const TTankProfileKey &tank : tanks.value<TTankProfileKeyList>()) {
                for (int index = 0; index < FactorsPerTank; ++index) {
                    const double factor = ConfigManager->GetProductCalFactor(product, tank, index);
                    if (factor > 0.0) {
                        ConfigManager->SetProductCalFactor(product, tank, index, factor * scale);
                        changed = true;
                    }
                }
            }
        }
        ConfigManager->SetProductParam(product, CalibratedDensityAttribute, density);
    }
    return changed;
}
