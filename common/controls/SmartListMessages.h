#pragma once
// The smart list and its letter strip tell their owner about the user's actions with messages of
// the system's one set (UM_LIST_SEL_CHANGED, UM_LIST_SORT_CLICKED, UM_LIST_ITEM_CLICKED,
// UM_LIST_DBLCLK, UM_LIST_CLICK); all are sent, and wParam is always the list id given to Create.

#include "common/base/HeronMessages.h"
