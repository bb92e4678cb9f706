#pragma once
// The blower regulation block of the auto-CPAP device ("@}" reads it, "@{" writes it).

#include "modules/kit/data/PARAM_MOTEUR.h"

namespace gannet {

using _PARAM_MOTEUR = modkit::PARAM_MOTEUR;

}  // namespace gannet
