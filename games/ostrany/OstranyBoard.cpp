/*
 * Instantiates the 68000 core once for OstranyBoard, matching the header's extern template.
 */
#include "OstranyBoard.h"

template class generic68<OstranyBoard>;
