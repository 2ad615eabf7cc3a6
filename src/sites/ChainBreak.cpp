/*
 * Raises the shared level-fail flag when a joint breaks.
 */
#include "sites/ChainBreak.h"

#include "state/GameConstants.h"

namespace ct {

void ChainBreak::reflect(TypeBuilder<ChainBreak>&) {}

void ChainBreak::onJointBreak(float) { GameConstants::isLevelFail = true; }

}  // namespace ct
