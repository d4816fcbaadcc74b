#include "pr8a.h"

namespace mech {

std::unique_ptr<Problem> makePr8(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
