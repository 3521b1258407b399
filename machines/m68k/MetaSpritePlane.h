// The motion-object plane template: a plane whose cells are motion-object records. Each board's plane
// reads its own object RAM, builds its draw list and draws each object's assembled image.
#pragma once

#include "machines/m68k/MetaVideoPlane.h"

template <typename Motion, typename Tile, typename Pixel>
class metaSpritePlane : public metaVideoPlaneDepth<Motion, Tile, Pixel> {};
