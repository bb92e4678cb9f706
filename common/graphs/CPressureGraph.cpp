#include "common/graphs/CPressureGraph.h"

namespace {
CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}
}  // namespace

void CPressureGraph::InitLegends() {
    ApplyLegends(Text(2468), Text(2331), 20, Text(2497), Text(2334), Text(2335));
}
