// The procedure kit: everything a capability's procedure and check share.
//   guard.h      guarded, refused, fail_value, fail, charge, unwrap
//   args.h       bind<N>(name, args, fn): arity check and named arguments
//   dict_view.h  DictView: read-only access to the inputs and result Dicts
//   outputs.h    Outputs: the answer Dict in declared order
//   flt.h        Flt: work-charging floats with Python's float rules, and
//                rel_gap, rel_diff, max_of, min_of, fsum over them
//   messages.h   the Value-error texts procedures of several topics share
//   num.h        Num: work-charging Int/Fraction/Float numbers, rel_gap, py_sum
//   exact.h      exact_of, float_of, items_of, len_of
//   wide.h       Wide: work-charging floats with an exponent of their own,
//                relative_gap and output_float over them
//   shared.h     rel_diff, rel_gap, to_exact, list_range, require_finite,
//                to_float_list (on runtime Values), and require_finite_inputs
//                (throwing)
#pragma once

#include "kit/args.h"
#include "kit/dict_view.h"
#include "kit/exact.h"
#include "kit/flt.h"
#include "kit/guard.h"
#include "kit/messages.h"
#include "kit/num.h"
#include "kit/outputs.h"
#include "kit/shared.h"
#include "kit/wide.h"
