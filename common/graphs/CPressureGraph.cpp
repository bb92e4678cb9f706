/*
 * Fills the average graph's legends with the pressure texts, loaded by number.
 */
#include "common/graphs/CPressureGraph.h"

namespace {}  // namespace

void CPressureGraph::InitLegends() {
    ApplyLegends(LoadText(2468), LoadText(2331), 20, LoadText(2497), LoadText(2334), LoadText(2335));
}
