#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 7.
std::unique_ptr<Problem> makePr7(const ParamRow& params);

} // namespace mech
