/*
 * Builds the contact table that several worlds share; the first rule matching tag and condition
 * decides, so the conditional obst1 row must stay above the Always row or never apply.
 */
#include "runner/WorldDef.h"

namespace runner {

std::vector<ContactRule> worldContacts(bool withRoofs) {
    std::vector<ContactRule> t = {
        {"obst1", When::NoneOrAbove, Outcome::Defeat},
        {"obst1", When::Always, Outcome::StarKillOrDeath},
        {"obst2", When::Always, Outcome::StarKillOrDeath},
        {"obst3", When::Always, Outcome::StarKillOrDeath},
    };
    if (withRoofs) {
        t.push_back({"roof", When::Always, Outcome::Roof});
        t.push_back({"lower_roof", When::Always, Outcome::LowerRoof});
    }
    t.push_back({"home", When::Always, Outcome::Home});
    return t;
}

}  // namespace runner
