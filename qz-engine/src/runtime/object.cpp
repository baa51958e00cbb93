#include "runtime/object.h"

#include "runtime/result.h"

namespace qz::rt {

void obj_release_slow(Object* o) {
    // Hold a weak reference while dispose() releases what the object holds:
    // that may drop the last weak reference to the object itself (a recursive
    // function releasing the slot that points back at it), which must not
    // free the object under our feet.
    ++o->weak;
    o->dispose();
    if (--o->weak == 0) delete o;
}

ReadBorrow::ReadBorrow(BorrowFlag& f) : f_(f) {
    if (f_.state < 0) throw Defect("a container was read while it was being changed");
    ++f_.state;
}

WriteBorrow::WriteBorrow(BorrowFlag& f) : f_(f) {
    if (f_.state != 0) throw Defect("a container was changed while it was in use");
    f_.state = -1;
}

}  // namespace qz::rt
