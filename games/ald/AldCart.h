// ALD's cartridge: the T-11 cartridge with ALD's ROM set and alphanumeric plane; RAM is never cleared.
#pragma once

#include "machines/t11/CGameT11.h"

class AldCart : public CGameCart {
public:
    using CGameCart::CGameCart;
    void ClearRam() override {}

protected:
    std::unique_ptr<T11LayerPlane> MakeAlphaPlane(const uint8_t *cells, T11Graphics tiles,
                                                  std::unique_ptr<metaPal8> palette) override;
};
