#pragma once
// The pages the Osprey device screen hosts: the main, real-time and sampling pages and the
// session display. Each reads the screen's data object and repaints on the worker's command
// 10028.

#include "modules/osprey/data/COspreyData.h"
#include "modules/osprey/screens/CDisplaySessionView.h"
#include "modules/osprey/screens/Page_MainView.h"
#include "modules/osprey/screens/Page_RLTView.h"
#include "modules/osprey/screens/Page_SamplingView.h"
