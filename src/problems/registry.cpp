#include "problems/problem.h"

#include "problems/dynamics/pr10a.h"
#include "problems/dynamics/pr7.h"
#include "problems/kinematics/pr3.h"
#include "problems/kinematics/pr4.h"
#include "problems/kinematics/pr5.h"
#include "problems/kinematics/pr9.h"
#include "problems/statics/pr1.h"
#include "problems/statics/pr2.h"
#include "problems/statics/pr6.h"
#include "problems/statics/pr8a.h"

namespace mech {

std::unique_ptr<Problem> makeProblem(int p, const ParamRow& params)
{
    switch (p) {
    case 1:
        return makePr1(params);
    case 2:
        return makePr2(params);
    case 3:
        return makePr3(params);
    case 4:
        return makePr4(params);
    case 5:
        return makePr5(params);
    case 6:
        return makePr6(params);
    case 7:
        return makePr7(params);
    case 8:
        return makePr8(params);
    case 9:
        return makePr9(params);
    case 10:
        return makePr10(params);
    default:
        return nullptr;
    }
}

} // namespace mech
