// The action base: binding an action to the node it animates.
#include "core/actions.h"

namespace kite {

void Action::start(Node* target) { target_ = target; }

} // namespace kite
