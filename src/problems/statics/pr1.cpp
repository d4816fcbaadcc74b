#include "pr1.h"

namespace mech {

std::unique_ptr<Problem> makePr1(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
