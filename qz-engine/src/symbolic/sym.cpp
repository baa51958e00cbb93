#include "symbolic/sym.h"

namespace qz::sym {

bool expr_is_truthy(const rt::Value& v) { return !v.obj_as<ExprObj>().is_number_zero; }
bool poly_is_truthy(const rt::Value& v) { return !v.obj_as<PolyObj>().is_zero; }

}  // namespace qz::sym
