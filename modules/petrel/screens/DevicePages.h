#pragma once
// The pages the bilevel device screen hosts: the main, real-time, sampling and real-curve pages
// and the session display. Each reads the screen's data object and repaints on the worker's
// command 10028.

#include "modules/petrel/data/CTernBilData.h"
#include "modules/petrel/screens/CDisplaySessionView.h"
#include "modules/petrel/screens/Page_MainView.h"
#include "modules/petrel/screens/Page_RLTView.h"
#include "modules/petrel/screens/Page_RealCurveView.h"
#include "modules/petrel/screens/Page_SamplingView.h"
