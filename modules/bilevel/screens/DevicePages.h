#pragma once
// The pages the Bilevel device screen hosts: the main, real-time and sampling pages and the
// session display. Each reads the screen's data object and repaints on the worker's command
// 10028.

#include "modules/bilevel/data/CBilevelData.h"
#include "modules/bilevel/screens/CDisplaySessionView.h"
#include "modules/bilevel/screens/Page_MainView.h"
#include "modules/bilevel/screens/Page_RLTView.h"
#include "modules/bilevel/screens/Page_SamplingView.h"
