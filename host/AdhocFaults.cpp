/*
 * Keeps the test fault settings, clamped to 100 percent, and decides loss and duplication by
 * seeded random rolls that repeat for a given seed.
 */
#include "AdhocFaults.h"

#include <algorithm>
#include <cstdlib>

namespace host {
namespace {

uint32_t envNumber(const char *name, uint32_t fallback) {
    const char *text = std::getenv(name);
    // An unset or empty variable gives the fallback; non-numeric text gives 0.
    return text && *text ? uint32_t(std::strtoul(text, nullptr, 10)) : fallback;
}

} // namespace

void AdhocFaultInjector::ReadEnvironment() {
    AdhocFaults faults;
    faults.lossPercent = envNumber("QVL_ADHOC_LOSS", 0);
    faults.duplicatePercent = envNumber("QVL_ADHOC_DUP", 0);
    faults.delayUs = envNumber("QVL_ADHOC_DELAY_US", 0);
    faults.seed = envNumber("QVL_ADHOC_SEED", 1);
    Set(faults);
}

void AdhocFaultInjector::Set(const AdhocFaults &faults) {
    faults_ = faults;
    faults_.lossPercent = std::min<uint32_t>(faults_.lossPercent, 100);
    faults_.duplicatePercent = std::min<uint32_t>(faults_.duplicatePercent, 100);
    random_.seed(faults_.seed);
}

bool AdhocFaultInjector::Roll(uint32_t percent) {
    // At zero percent the generator is not advanced, so turning loss off leaves the duplication
    // rolls unchanged; 100 always succeeds, because the remainder is below 100.
    return percent && random_() % 100u < percent;
}

bool AdhocFaultInjector::Lose() {
    return Roll(faults_.lossPercent);
}

bool AdhocFaultInjector::Duplicate() {
    return Roll(faults_.duplicatePercent);
}

} // namespace host
