#pragma once

#include "problems/frame/problem.h"

namespace mech {

// Problem 5.
std::unique_ptr<Problem> makePr5(const ParamRow& params);

} // namespace mech
