/*
 * Instantiates generic68 for SollumbraBoard here, as the header's extern declaration requires.
 */
#include "SollumbraBoard.h"

template class generic68<SollumbraBoard>;
