#include "program.h"

namespace mech {

ExamProgram::ExamProgram(RandomSource& random) : form1(random)
{
    form1.setProblemWindows({nullptr, &probl1, &probl2, &probl3, &probl4, &probl5, &probl6,
                             &probl7, &pr8, &probl9, &pr10});
}

} // namespace mech
