#include "pr7.h"

namespace mech {

std::unique_ptr<Problem> makePr7(const ParamRow&)
{
    return nullptr;
}

} // namespace mech
