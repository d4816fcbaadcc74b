#include "pr5.h"

namespace mech {

std::unique_ptr<Problem> makePr5(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
