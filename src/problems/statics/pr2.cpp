#include "pr2.h"

namespace mech {

std::unique_ptr<Problem> makePr2(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
