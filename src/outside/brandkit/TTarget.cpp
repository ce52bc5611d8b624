/*
 * Turns two TBrandSpecifics checks into one brand status.
 */
#include "TTarget.h"

#include "TBrandSpecifics.h"

TTarget &TTarget::instantiate()
{
    static TTarget target;
    return target;
}

int TTarget::GetBrandStatus(int &brand, int) const
{
    // Checked first, so an unknown brand never reports BrandOEM or BrandSupported.
    if (!TBrandSpecifics::IsKnownBrand(brand))
        return BrandNotSupported;
    return TBrandSpecifics::IsOEMBrand(brand) ? BrandOEM : BrandSupported;
}
