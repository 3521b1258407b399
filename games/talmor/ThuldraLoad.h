// Thuldra's recorded sounds from "THULDRA.SR": one ".wav" member per sound code, raw 16-bit samples with
// the rate and sample size in the archive's sound parameters.
#pragma once

// Loads every code that has no sound yet; returns how many it loaded. Missing or malformed members leave
// their code silent with a log line.
int LoadThuldraSamples();
