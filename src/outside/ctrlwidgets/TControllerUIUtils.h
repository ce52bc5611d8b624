#ifndef TCONTROLLERUIUTILS_H
#define TCONTROLLERUIUTILS_H

// Helpers of the controller UI library that work on the configuration store's products.
class TControllerUIUtils
{
public:
    // A product's calibration factors hold the mass one turn of the metering delivers, taken
    // at the density the product had then. When its density has changed since, every factor
    // of its tanks is scaled by the new density over the old, so that the rates stay true,
    // and the new density is remembered with them. A product met for the first time, or one
    // without a density above zero, only has its density remembered. True when a factor
    // changed.
    static bool CheckProductDensityChangeAndUpdateCalFactors();

    // The product attribute that keeps the density its calibration factors belong to.
    static constexpr int CalibratedDensityAttribute = 9;
};

#endif
