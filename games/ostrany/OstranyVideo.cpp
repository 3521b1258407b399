#include "OstranyVideo.h"

#include "games/ostrany/OstranyMachine.h"

void ostranyBuildPlanes(OstranyCart &) {}
