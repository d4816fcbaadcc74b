#pragma once

#include "state/params.h"

namespace mech {

} // namespace mech
