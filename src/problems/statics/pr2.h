#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 2.
std::unique_ptr<Problem> makePr2(const ParamRow& params);

} // namespace mech
