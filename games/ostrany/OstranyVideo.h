// OSTRANY's picture: playfield, shadow map, motion objects and alphanumerics over the board's video RAM.
#pragma once

class OstranyCart;

// Builds the cartridge's planes over its graphics and address space (after both are loaded).
void ostranyBuildPlanes(OstranyCart &cart);
