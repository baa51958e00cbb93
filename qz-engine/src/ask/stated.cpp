// Formula readings. No formula capability is read yet: the question gives
// no formula readings and no notes, so only procedure readings compete.
#include "ask/stated.h"

namespace qz::ask {

StatedValues read_stated_values(const core::Pack&, const ReadingIndex&, const Tokens&,
                                const std::vector<ScoredEntry>&, float) {
    return {};
}

}  // namespace qz::ask
